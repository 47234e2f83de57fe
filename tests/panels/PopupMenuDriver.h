#pragma once

#include <QMenu>
#include <QPoint>
#include <QTimer>

#include <functional>

// Acts on the next popup menu that opens (a modal run the test cannot step into otherwise).
// A popup still open some time after the action is closed and reported, so that a menu that
// ignores the action fails the test instead of hanging it.
class CPopupMenuDriver
{
public:
    explicit CPopupMenuDriver(std::function<void(QMenu&)> action);

    bool Opened() const { return m_bOpened; }
    bool StayedOpen() const { return m_bStayedOpen; }
    // Where the popup opened, in screen coordinates.
    QPoint Position() const { return m_position; }

private:
    void Poll();

    std::function<void(QMenu&)> m_action;
    QTimer m_poll;
    bool m_bOpened = false;
    bool m_bStayedOpen = false;
    QPoint m_position;
};

// The popup's items as the test reads them: command number, text, check mark.
struct CPopupItem
{
    int nCommand;
    QString text;
    bool bChecked;

    bool operator==(const CPopupItem&) const = default;
};
std::vector<CPopupItem> PopupItems(const QMenu& menu);

// Chooses the item with that command number by the keyboard, as a user would.
void ChooseCommand(QMenu& menu, int nCommand);
