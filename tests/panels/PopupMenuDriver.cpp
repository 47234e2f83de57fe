#include "PopupMenuDriver.h"

#include "Menu.h"

#include <QApplication>
#include <QTest>

CPopupMenuDriver::CPopupMenuDriver(std::function<void(QMenu&)> action)
    : m_action(std::move(action))
{
    m_poll.setInterval(10);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
    m_poll.start();
}

void CPopupMenuDriver::Poll()
{
    auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!pMenu || !pMenu->isVisible())
        return;
    m_poll.stop();
    m_bOpened = true;
    m_position = pMenu->pos();
    m_action(*pMenu);
    QTimer::singleShot(500, pMenu, [this, pMenu] {
        if (pMenu->isVisible()) {
            m_bStayedOpen = true;
            pMenu->close();
        }
    });
}

std::vector<CPopupItem> PopupItems(const QMenu& menu)
{
    std::vector<CPopupItem> items;
    for (const QAction* pAction : menu.actions()) {
        if (!pAction->isSeparator())
            items.push_back({CMenu::CommandOf(pAction), pAction->text(), pAction->isChecked()});
    }
    return items;
}

void ChooseCommand(QMenu& menu, int nCommand)
{
    for (QAction* pAction : menu.actions()) {
        if (!pAction->isSeparator() && CMenu::CommandOf(pAction) == nCommand) {
            menu.setActiveAction(pAction);
            QTest::keyClick(&menu, Qt::Key_Return);
            return;
        }
    }
    QTest::keyClick(&menu, Qt::Key_Escape);
}
