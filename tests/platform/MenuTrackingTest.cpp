// Popup menus shown through the skin library: the chosen command returned or delivered to
// the owner, nothing when dismissed, the right button only when asked for.

#include "Menu.h"
#include "Resource.h"
#include "SkinLibrary.h"
#include "TestDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

// Acts on the popup once it is open. A popup that is still open some time after the
// action is closed and reported, so that a menu that ignores its keys fails the test
// instead of hanging it.
class CMenuDriver
{
public:
    explicit CMenuDriver(std::function<void(QMenu&)> action)
        : m_action(std::move(action))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start();
    }

    bool StayedOpen() const { return m_bStayedOpen; }

private:
    void Poll()
    {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu || !pMenu->isVisible())
            return;
        m_poll.stop();
        m_action(*pMenu);
        QTimer::singleShot(500, pMenu, [this, pMenu] {
            if (pMenu->isVisible()) {
                m_bStayedOpen = true;
                pMenu->close();
            }
        });
    }

    std::function<void(QMenu&)> m_action;
    QTimer m_poll;
    bool m_bStayedOpen = false;
};

std::function<void(QMenu&)> Keys(std::vector<Qt::Key> keys)
{
    return [keys = std::move(keys)](QMenu& menu) {
        for (const Qt::Key key : keys)
            QTest::keyClick(&menu, key);
    };
}

std::function<void(QMenu&)> ClickItem(int nPos, Qt::MouseButton button)
{
    return [nPos, button](QMenu& menu) {
        const QPoint centre = menu.actionGeometry(menu.actions().at(nPos)).center();
        QTest::mouseClick(&menu, button, {}, centre);
    };
}

int Track(int nPopup, unsigned nFlags, std::function<void(QMenu&)> action, QWidget* pOwner = nullptr,
          bool bAttach = false)
{
    CMenu menu;
    EXPECT_TRUE(menu.LoadMenu(IDR_MENU));
    CMenu* pPopup = menu.GetSubMenu(nPopup);
    if (bAttach) {
        EXPECT_TRUE(SkinAttachMenu(pOwner, pPopup));
    }
    CMenuDriver driver(std::move(action));
    const int nResult = SkinTrackPopupMenu(pPopup, "PopupMenuDev", nFlags, 100, 100, pOwner);
    EXPECT_FALSE(driver.StayedOpen());
    return nResult;
}

TEST(SkinTrackPopupMenu, ReturnsTheChosenCommand)
{
    struct Case
    {
        int nPopup;
        std::vector<Qt::Key> keys;
        int nExpected;
    };
    const Case kCases[] = {
        {1, {Qt::Key_Down, Qt::Key_Return}, 32775},
        {1, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 32776},
        {1, {Qt::Key_Up, Qt::Key_Return}, 32780},
        // Greyed items are passed over: the first enabled one is "Check All", then "Refresh".
        {3, {Qt::Key_Down, Qt::Key_Return}, 32787},
        {3, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 32786},
        {2, {Qt::Key_Escape}, 0},
        {0, {Qt::Key_Down, Qt::Key_Escape}, 0},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(testing::Message() << "popup " << test.nPopup << ", expected " << test.nExpected);
        EXPECT_EQ(Track(test.nPopup, TPM_RETURNCMD, Keys(test.keys)), test.nExpected);
    }
}

TEST(SkinTrackPopupMenu, WithoutReturnFlagTheOwnerGetsTheCommandAfterwards)
{
    CTestDialog owner(IDD_DIALOG3D);
    ASSERT_TRUE(owner.Create(nullptr));
    for (const unsigned nFlags : {0u, TPM_RIGHTBUTTON}) {
        owner.m_commands.clear();
        EXPECT_EQ(Track(1, nFlags, Keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}), &owner), 1);
        EXPECT_TRUE(owner.m_commands.empty());   // posted, not sent
        QCoreApplication::processEvents();
        EXPECT_EQ(owner.m_commands, std::vector<int>{32776});
    }

    owner.m_commands.clear();
    EXPECT_EQ(Track(2, TPM_RIGHTBUTTON, Keys({Qt::Key_Escape}), &owner), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.m_commands.empty());
}

TEST(SkinTrackPopupMenu, RightButtonChoosesOnlyWhenAskedFor)
{
    EXPECT_EQ(Track(1, TPM_RETURNCMD | TPM_RIGHTBUTTON, ClickItem(2, Qt::RightButton)), 32777);
    EXPECT_EQ(Track(1, TPM_RETURNCMD, ClickItem(2, Qt::LeftButton)), 32777);
    EXPECT_EQ(Track(1, TPM_RETURNCMD, [](QMenu& menu) {
                  ClickItem(2, Qt::RightButton)(menu);
                  QTest::keyClick(&menu, Qt::Key_Escape);
              }),
              0);
}

// A menu tied to a dialog still takes its own keys, although the dialog consumes Escape
// and Enter.
TEST(SkinTrackPopupMenu, AttachedMenuKeepsItsKeys)
{
    CTestDialog owner(IDD_DIALOG2D);
    ASSERT_TRUE(owner.Create(nullptr));
    owner.show();
    EXPECT_EQ(Track(0, TPM_RETURNCMD | TPM_RIGHTBUTTON, Keys({Qt::Key_Escape}), &owner, true), 0);
    EXPECT_EQ(Track(0, TPM_RETURNCMD | TPM_RIGHTBUTTON, Keys({Qt::Key_Down, Qt::Key_Return}), &owner, true),
              32791);
    EXPECT_TRUE(owner.m_keys.empty());
}

TEST(SkinTrackPopupMenu, NoMenuNoTracking)
{
    EXPECT_EQ(SkinTrackPopupMenu(nullptr, "PopupMenuDev", TPM_RETURNCMD, 0, 0, nullptr), 0);
    CMenu empty;
    EXPECT_EQ(SkinTrackPopupMenu(&empty, "PopupMenuDev", 0, 0, 0, nullptr), 0);
    EXPECT_FALSE(SkinAttachMenu(nullptr, &empty));
}

} // namespace
