/*
 * Puts a posted notice on top of its host and takes it away when its time is over. The constructor
 * sets up the look once and connects the label to the notice source. Each notice then passes
 * through ShowNotice, which sets the text, places the label, shows it and starts the timer, while
 * the event filter on the host keeps size and stacking right.
 */
#include "NoticeLabel.h"

#include "ReadableFont.h"
#include "UserNotice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

namespace {

constexpr qreal kNoticePointSize = 24.0;
constexpr int kMargin = 12;

// Screen readers speak an alert as soon as it appears; a plain label is only read on request.
QAccessibleInterface* NoticeAccessible(const QString& className, QObject* pObject)
{
    if (className == QLatin1String("CNoticeLabel") && pObject && pObject->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(pObject), QAccessible::AlertMessage);
    return nullptr;
}

}  // namespace

CNoticeLabel::CNoticeLabel(QWidget* pHost)
    : QLabel(pHost)
{
    // The initialiser of a static runs once, so further labels do not install the factory again.
    static const bool bFactoryInstalled = (QAccessible::installFactory(NoticeAccessible), true);
    (void)bFactoryInstalled;

    QFont font = ReadableFont(this->font(), true);
    font.setPointSizeF(kNoticePointSize);
    setFont(font);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("CNoticeLabel { color: #FFFFFF; background-color: #000000;"
                                 " border: 3px solid #FFFFFF; padding: 8px; }"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();

    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    connect(&CUserNotice::Instance(), &CUserNotice::Posted, this, &CNoticeLabel::ShowNotice);
    pHost->installEventFilter(this);
}

void CNoticeLabel::ShowNotice(const QString& text, int nMilliseconds)
{
    setText(text);
    setAccessibleName(text);
    // Comes after setText, because the height is worked out from the wrapped text.
    Place();
    show();
    raise();
    // Starting a running timer restarts it, so a newer notice gets its full time.
    m_hideTimer.start(nMilliseconds);

    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

bool CNoticeLabel::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == parent() && pEvent->type() == QEvent::Resize)
        Place();
    else if (pWatched == parent() && pEvent->type() == QEvent::ChildAdded && isVisible())
        raise();  // the video window re-parented into the host must not cover the notice
    return QLabel::eventFilter(pWatched, pEvent);
}

void CNoticeLabel::Place()
{
    const QWidget* pHost = parentWidget();
    // A host narrower than both margins gives 0 instead of a negative width: 20 - 24 becomes 0,
    // while 400 gives 376.
    const int nWidth = qMax(0, pHost->width() - 2 * kMargin);
    setGeometry(kMargin, kMargin, nWidth, heightForWidth(nWidth));
}
