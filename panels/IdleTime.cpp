/*
 * Measures how long input has been quiet, preferring the server's count and falling back on the
 * program's own. The fallback is an event filter on the application object that restarts one
 * elapsed timer at each input event, so it knows nothing of input that goes to other programs.
 */
#include "IdleTime.h"

#include "ServerIdleTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

namespace {

// Notes the time of every key, mouse, wheel and touch event the program receives.
class CInputWatch : public QObject
{
public:
    CInputWatch()
        : QObject(QCoreApplication::instance())
    {
        m_lastInput.start();
        QCoreApplication::instance()->installEventFilter(this);
    }

    std::chrono::milliseconds SinceLastInput() const { return std::chrono::milliseconds(m_lastInput.elapsed()); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        switch (pEvent->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            m_lastInput.restart();
            break;
        default:
            break;
        }
        // The base class returns false, so the watched event still reaches its receiver.
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    QElapsedTimer m_lastInput;
};

} // namespace

std::chrono::milliseconds GetProgramIdleTime()
{
    // Built on the first call and parented to the application object, which must exist by then.
    static CInputWatch* const s_pWatch = new CInputWatch;
    return s_pWatch->SinceLastInput();
}

std::chrono::milliseconds GetDesktopIdleTime()
{
    if (const std::optional<std::chrono::milliseconds> server = QueryServerIdleTime())
        return *server;
    return GetProgramIdleTime();
}
