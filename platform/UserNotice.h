#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <mutex>

// Where every failure and state change meant for the user goes: logged under the caller's
// category, and handed to the notice labels of the windows that show it (CNoticeLabel), which
// show it large over the picture and announce it to screen readers. Callable from any thread;
// Posted reaches the labels on the UI thread.
class CUserNotice : public QObject
{
    Q_OBJECT

public:
    // How long a notice stays on screen.
    static constexpr int kFailureMilliseconds = 8000;
    static constexpr int kStateMilliseconds = 2000;

    static CUserNotice& Instance();

    // A failure: logged as a warning and shown for kFailureMilliseconds.
    void ReportFailure(const QLoggingCategory& category, const QString& text);
    // A state change: logged as information and shown for kStateMilliseconds.
    void ReportState(const QLoggingCategory& category, const QString& text);
    // The last text reported, for the window that opens after it and for tests.
    QString GetLastText() const;

signals:
    void Posted(const QString& text, int nMilliseconds);

private:
    CUserNotice() = default;
    void Post(const QString& text, int nMilliseconds);

    mutable std::mutex m_mutex;
    QString m_strLast;
};

// Shorthands for CUserNotice::Instance().
void ReportFailure(const QLoggingCategory& category, const QString& text);
void ReportState(const QLoggingCategory& category, const QString& text);
