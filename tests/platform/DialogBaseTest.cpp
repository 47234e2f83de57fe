// The dialog base: commands, timers, the key hook, modal and modeless lives.

#include "Resource.h"
#include "TestDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using Key = CTestDialog::Key;

TEST(DialogCommands, ClickAndDirectCallArriveByNumber)
{
    CTestDialog panel(IDD_DIALOG2D);
    ASSERT_TRUE(panel.Create(nullptr));
    panel.show();

    QTest::mouseClick(panel.GetDlgItem(1034), Qt::LeftButton);
    auto* pFreeze = panel.GetDlgItemAs<QPushButton>(1037);
    QTest::mouseClick(pFreeze, Qt::LeftButton);
    EXPECT_TRUE(pFreeze->isChecked());
    // A hidden button's command, sent by the program itself.
    panel.OnCommand(1036);
    // One list takes both paths, so its order shows that clicks and a direct OnCommand() call
    // arrive alike, in turn.
    EXPECT_EQ(panel.m_commands, (std::vector<int>{1034, 1037, 1036}));

    // A disabled button sends nothing.
    panel.GetDlgItem(1034)->setEnabled(false);
    QTest::mouseClick(panel.GetDlgItem(1034), Qt::LeftButton);
    EXPECT_EQ(panel.m_commands.size(), 3u);
}

TEST(DialogCommands, PostedCommandRunsAfterTheCaller)
{
    CTestDialog panel(IDD_DIALOG3D);
    ASSERT_TRUE(panel.Create(nullptr));
    panel.PostCommand(1050);
    // PostCommand() returns before the command runs; the command waits in the event queue until
    // processEvents().
    EXPECT_TRUE(panel.m_commands.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.m_commands, std::vector<int>{1050});
}

TEST(DialogText, TextAndAccessibleNameFollowTogether)
{
    CTestDialog panel(IDD_DIALOG2D);
    ASSERT_TRUE(panel.Create(nullptr));
    // 1061 is a label and 1000 a button: their accessible name is their text, so SetDlgItemText()
    // has to change both, or a screen reader would read the old words.
    panel.SetDlgItemText(1061, "x1.250000");
    EXPECT_EQ(panel.GetDlgItemText(1061), "x1.250000");
    EXPECT_EQ(panel.GetDlgItem(1061)->accessibleName(), "x1.250000");
    panel.SetDlgItemText(1000, "Full Screen");
    EXPECT_EQ(panel.GetDlgItem(1000)->accessibleName(), "Full Screen");

    CTestDialog main(IDD_MAIN_WINDOW);
    ASSERT_TRUE(main.Create(nullptr));
    // The folder field keeps its fixed name: the name tells a screen reader what the field is, and
    // the path is its value.
    main.SetDlgItemText(1056, "/home/user/Pictures/Images");
    EXPECT_EQ(main.GetDlgItemText(1056), "/home/user/Pictures/Images");
    EXPECT_EQ(main.GetDlgItem(1056)->accessibleName(), "Capture folder");
}

TEST(DialogTimers, FireWithTheirNumbersUntilKilled)
{
    CTestDialog panel(IDD_DIALOG3D);
    ASSERT_TRUE(panel.Create(nullptr));
    // SetTimer() returns the number it was given, so the 0 below is an ordinary result and no sign
    // of failure.
    EXPECT_EQ(panel.SetTimer(1, 10), 1);
    EXPECT_EQ(panel.SetTimer(7, 15), 7);
    EXPECT_EQ(panel.SetTimer(0, 10), 0);
    auto count = [&panel](int nId) { return std::count(panel.m_timers.begin(), panel.m_timers.end(), nId); };
    // Two firings of each show that the timers repeat; one could also come from a single shot.
    QTRY_VERIFY(count(1) >= 2 && count(7) >= 2);

    EXPECT_TRUE(panel.KillTimer(1));
    EXPECT_FALSE(panel.KillTimer(1));
    EXPECT_FALSE(panel.KillTimer(99));
    // Old firings are dropped first. By the time timer 7 has fired twice, after about 30 ms, a
    // surviving 10 ms timer 1 would have shown up.
    panel.m_timers.clear();
    QTRY_VERIFY(count(7) >= 2);
    EXPECT_EQ(count(1), 0);

    // Setting a running timer again restarts it instead of adding a second one.
    panel.SetTimer(7, 1000);
    // Cleared after the restart, so that the new 1000 ms period is what counts. In 60 ms the old
    // 15 ms timer would have fired about four times.
    panel.m_timers.clear();
    QTest::qWait(60);
    EXPECT_EQ(count(7), 0);

    // Timers end with the window.
    panel.SetTimer(2, 10);
    panel.DestroyWindow();
    // Timers 0, 2 and 7 were still running when the window was destroyed. The list is emptied
    // afterwards, so an entry could come from a survivor alone.
    panel.m_timers.clear();
    QTest::qWait(60);
    EXPECT_TRUE(panel.m_timers.empty());
}

// A main window with the 2D panel inside, as the program has them.
class DialogKeys : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp() keeps the test body from running, so the tests can use
        // m_pPanel without a check.
        ASSERT_TRUE(m_main.Create(nullptr));
        m_pPanel = new CTestDialog(IDD_DIALOG2D);
        ASSERT_TRUE(m_pPanel->Create(&m_main));
        m_pPanel->setGeometry(200, 500, 865, 107);
        m_pPanel->show();
        m_main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_main));
    }

    CTestDialog m_main{IDD_MAIN_WINDOW};
    CTestDialog* m_pPanel = nullptr;   // a child of m_main
};

TEST_F(DialogKeys, HookSeesTheAddressedControlNumber)
{
    auto* pList = m_main.GetDlgItemAs<QListWidget>(1009);
    QTest::keyClick(pList, Qt::Key_Delete);
    // The list's viewport stands for the list.
    QTest::keyClick(pList->viewport(), Qt::Key_F5);
    QTest::keyClick(m_main.GetDlgItem(1056), Qt::Key_C, Qt::ControlModifier);
    // The window itself is no control, so its key is reported with number 0.
    QTest::keyClick(&m_main, Qt::Key_A);
    // The modifier is a key press of its own.
    EXPECT_EQ(m_main.m_keys, (std::vector<Key>{{Qt::Key_Delete, 1009}, {Qt::Key_F5, 1009}, {Qt::Key_Control, 1056},
                                                {Qt::Key_C, 1056}, {Qt::Key_A, 0}}));
}

TEST_F(DialogKeys, NearestDialogFirstThenTheOnesAround)
{
    // The panel's own control: the panel sees its number, the main window none of its own.
    QTest::keyClick(m_pPanel->GetDlgItem(1034), Qt::Key_F5);
    EXPECT_EQ(m_pPanel->m_keys, (std::vector<Key>{{Qt::Key_F5, 1034}}));
    EXPECT_EQ(m_main.m_keys, (std::vector<Key>{{Qt::Key_F5, 0}}));

    // Consumed by the panel: the main window never sees it.
    QTest::keyClick(m_pPanel->GetDlgItem(1034), Qt::Key_Escape);
    // The panel records Escape although it consumes it: its list grows from one to two, while the
    // main window's stays at one.
    EXPECT_EQ(m_pPanel->m_keys.size(), 2u);
    EXPECT_EQ(m_main.m_keys.size(), 1u);
}

TEST_F(DialogKeys, ConsumedKeyNeverReachesTheControl)
{
    auto* pZoomIn = m_pPanel->GetDlgItem(1034);
    // The first press proves that Space works this button; without it, the unchanged list after
    // the second press would prove nothing.
    QTest::keyClick(pZoomIn, Qt::Key_Space);
    EXPECT_EQ(m_pPanel->m_commands, std::vector<int>{1034});

    m_pPanel->m_consumedKeys.insert(Qt::Key_Space);
    QTest::keyClick(pZoomIn, Qt::Key_Space);
    EXPECT_EQ(m_pPanel->m_commands, std::vector<int>{1034});
}

TEST_F(DialogKeys, EscapeAndEnterNeitherCloseNorPressTheDefaultButton)
{
    auto* pCapture = m_pPanel->GetDlgItem(1032);   // the panel's default button
    // Return and Enter are two keys in Qt, the main one and the keypad's, so both are sent: to a
    // button, a list and the window itself.
    for (const Qt::Key nKey : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(pCapture, nKey);
        QTest::keyClick(m_main.GetDlgItem(1009), nKey);
        QTest::keyClick(&m_main, nKey);
    }
    // Gives posted commands the chance to arrive before the lists are checked for being empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_pPanel->m_commands.empty());
    EXPECT_TRUE(m_main.m_commands.empty());
    EXPECT_TRUE(m_main.isVisible());
    EXPECT_TRUE(m_pPanel->isVisible());
    EXPECT_EQ(m_main.m_nCloseCount, 0);
}

TEST(DialogModal, EscapeAndEnterKeepTheBoxOpenUntilOk)
{
    CTestDialog about(IDD_ABOUTBOX);
    bool bOpenAfterKeys = false;
    // DoModal() blocks, so the keys and the click are queued beforehand and run in its event loop.
    // The OK button is looked up inside, because the window is not built until DoModal() runs.
    QTimer::singleShot(0, [&about, &bOpenAfterKeys] {
        QWidget* pOk = about.GetDlgItem(IDOK);
        for (const Qt::Key nKey : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(pOk, nKey);
            QTest::keyClick(&about, nKey);
        }
        QCoreApplication::processEvents();
        bOpenAfterKeys = about.isVisible();
        // This click has to come last: it ends the modal run, and without it DoModal() would not
        // return.
        QTest::mouseClick(pOk, Qt::LeftButton);
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_TRUE(bOpenAfterKeys);
    EXPECT_EQ(about.m_commands, std::vector<int>{IDOK});
    EXPECT_EQ(about.m_nInitCount, 1);
    EXPECT_EQ(about.m_nDestroyCount, 1);
    EXPECT_FALSE(about.IsCreated());
    EXPECT_EQ(about.DoModal(), -1);   // a window is built once
}

TEST(DialogModal, CloseRequestEndsTheRunWithCancel)
{
    CTestDialog about(IDD_ABOUTBOX);
    QTimer::singleShot(0, [&about] { about.close(); });
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    EXPECT_EQ(about.m_nCloseCount, 1);
    EXPECT_EQ(about.m_nDestroyCount, 1);
}

TEST(DialogModeless, CloseRequestDestroysOnce)
{
    CTestDialog bar(IDD_FULLSCREENBAR);
    ASSERT_TRUE(bar.Create(nullptr));
    // A second Create() on a living window is refused and must not initialise it again, which
    // m_nInitCount confirms at the end.
    EXPECT_FALSE(bar.Create(nullptr));
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_TRUE(bar.close());
    EXPECT_EQ(bar.m_nCloseCount, 1);
    EXPECT_EQ(bar.m_nDestroyCount, 1);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(bar.IsCreated());
    // The close has already destroyed the window, so this call must find nothing left to do.
    bar.DestroyWindow();
    EXPECT_EQ(bar.m_nDestroyCount, 1);
    EXPECT_EQ(bar.m_nInitCount, 1);
}

TEST(DialogModeless, ChildDialogsGoWithTheirParent)
{
    CTestDialog main(IDD_MAIN_WINDOW);
    ASSERT_TRUE(main.Create(nullptr));
    CTestDialog* pPanel = new CTestDialog(IDD_DIALOGWEB);
    ASSERT_TRUE(pPanel->Create(&main));
    EXPECT_EQ(pPanel->parentWidget(), &main);
    EXPECT_FALSE(pPanel->isWindow());

    main.DestroyWindow();
    EXPECT_EQ(main.m_nDestroyCount, 1);
    // DestroyWindow() ends the windows but not the C++ objects, so the panel's counters can still
    // be read.
    EXPECT_EQ(pPanel->m_nDestroyCount, 1);
    EXPECT_FALSE(pPanel->IsCreated());
}

TEST(DialogModeless, SizeChangesReachOnSize)
{
    CTestDialog main(IDD_MAIN_WINDOW);
    ASSERT_TRUE(main.Create(nullptr));
    auto* pPanel = new CTestDialog(IDD_DIALOG2D);
    ASSERT_TRUE(pPanel->Create(&main));
    // Both are shown first, since Qt holds back the resize event of a hidden widget until it is
    // shown.
    main.show();
    pPanel->show();
    pPanel->setGeometry(80, 600, 805, 100);
    QTRY_COMPARE(pPanel->m_lastSize, QSize(805, 100));
}

} // namespace
