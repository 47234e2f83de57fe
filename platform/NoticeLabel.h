#pragma once

#include <QLabel>
#include <QTimer>

// The notices of CUserNotice shown in large white type on a black plate (21:1) across the
// top of its host (the picture area or the full-screen window) and announced to screen
// readers as an alert. One per host; it follows the host's size and hides itself when the
// notice's time is over.
class CNoticeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CNoticeLabel(QWidget* pHost);

    // Shows text for nMilliseconds; UI thread.
    void ShowNotice(const QString& text, int nMilliseconds);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Place();

    QTimer m_hideTimer;
};
