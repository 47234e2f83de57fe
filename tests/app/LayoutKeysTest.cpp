// The main window's layout, its minimum size, the video's placement on moves and the keys.

#include "DialogControlFactory.h"
#include "MainWindowControls.h"
#include "MainWindowFixture.h"
#include "Resource.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Two sizes are tried, so that a control with a fixed place cannot pass for one that follows the
// window.
TEST_F(MainWindowTest, LayoutFollowsTheClientSize)
{
    Start();
    for (const QSize size : {QSize(1084, 651), QSize(1200, 740)}) {
        m_pDlg->resize(size);
        ASSERT_TRUE(WaitFor([&] { return m_pDlg->size() == size; }));
        const int W = size.width();
        const int H = size.height();
        // Places are written from the client's width and height. At 1200 by 740 the file list is
        // at x = 1200 - 205 = 995 and is 740 - 153 = 587 high. The picture lies 10 pixels inside
        // the tab on every side, and both panels have the same rectangle because they take turns
        // there.
        const struct
        {
            QWidget* pWindow;
            QRect place;
        } expected[] = {
            {Control(IDC_FILELIST), {W - 205, 53, 200, H - 153}},
            {Control(IDC_FOLDER), {W - 205, 15, 174, 34}},
            {Control(IDC_BROWSE), {W - 29, 15, 21, 19}},
            {Control(IDC_VIDEOTAB), {80, 15, W - 295, H - 115}},
            {Control(IDC_PICTURE), {90, 25, W - 315, H - 135}},
            {m_pDlg->m_p2DPanel.get(), {80, H - 90, W - 295, 100}},
            {m_pDlg->m_p3DPanel.get(), {80, H - 90, W - 295, 100}},
            {Control(IDC_BANNER), {W - 205, H - 90, 200, 90}},
            {Control(IDC_MODE3D), {15, 75, 51, 51}},
        };
        for (const auto& window : expected)
            EXPECT_EQ(window.pWindow->geometry(), window.place) << GetDlgCtrlID(window.pWindow) << " at " << W;
    }
    // The reference numbers, once more in plain words.
    m_pDlg->resize(1084, 651);
    ASSERT_TRUE(WaitFor([&] { return m_pDlg->size() == QSize(1084, 651); }));
    // Literal numbers do not depend on the formulas above: 1084 - 315 = 769 and 651 - 135 = 516.
    EXPECT_EQ(Control(IDC_PICTURE)->geometry(), QRect(90, 25, 769, 516));
    EXPECT_EQ(Control(IDC_FILELIST)->geometry(), QRect(879, 53, 200, 498));
}

TEST_F(MainWindowTest, OpensAtTheReferenceSizeAndStopsShrinkingAt900By600)
{
    Start();
    EXPECT_EQ(m_pDlg->size(), QSize(1084, 651));
    EXPECT_EQ(m_pDlg->minimumSize(), QSize(900, 600));
    // Both sides are asked for below the minimum, so each must be held at its own limit.
    m_pDlg->resize(500, 400);
    ProcessEventsFor(200);
    EXPECT_EQ(m_pDlg->size(), QSize(900, 600));
}

TEST_F(MainWindowTest, MovingKeepsNativeVideoOnAnOddColumn)
{
    Start();
    // The geometry is read only once a frame has been painted, so the comparison below starts from
    // a video that is really showing.
    ASSERT_TRUE(WaitForFrame());
    CVideoWindow* pVideo = m_pDlg->m_engine.GetVideoWindow();
    const QRect fitted = pVideo->geometry();
    // In mode 0 a move leaves the video where it is in the picture.
    m_pDlg->move(m_pDlg->pos() + QPoint(1, 0));
    // No change is expected, so there is no condition to wait for; the fixed time lets a late
    // placement show itself.
    ProcessEventsFor(200);
    EXPECT_EQ(pVideo->geometry(), fitted);

    // The window's field and the engine's placement are set to the same mode by hand, without a
    // mode command.
    m_pDlg->m_nPlacementMode = 2;
    m_pDlg->m_engine.PlaceVideoWindow(Control(IDC_PICTURE), 2);
    // The steps bring the window to both even and odd columns wherever it starts: from x = 100 it
    // goes to 101, 103 and 104.
    for (const int nStep : {1, 2, 1}) {
        const QPoint target = m_pDlg->pos() + QPoint(nStep, 0);
        m_pDlg->move(target);
        ASSERT_TRUE(WaitFor([&] { return m_pDlg->pos() == target; }));
        ProcessEventsFor(50);
        // The parity is that of the screen column, hence mapToGlobal: the position inside the
        // parent would not show it.
        EXPECT_EQ(pVideo->mapToGlobal(QPoint(0, 0)).x() & 1, 1) << "after a step of " << nStep;
    }
}

TEST_F(MainWindowTest, KeysOnTheListRunItsCommands)
{
    Start();
    QWidget* pList = Control(IDC_FILELIST);
    pList->setFocus();
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter with
    // KeypadModifier, so both are listed for the open command.
    const struct
    {
        int nKey;
        Qt::KeyboardModifiers modifiers;
        int nCommand;
    } cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, ID_FILE_DELETE},   {Qt::Key_F5, Qt::NoModifier, ID_FILE_REFRESH},
        {Qt::Key_C, Qt::ControlModifier, ID_FILE_COPY},     {Qt::Key_X, Qt::ControlModifier, ID_FILE_CUT},
        {Qt::Key_A, Qt::ControlModifier, ID_FILE_SELECTALL}, {Qt::Key_Return, Qt::NoModifier, ID_FILE_OPEN},
        {Qt::Key_Enter, Qt::KeypadModifier, ID_FILE_OPEN},
    };
    for (const auto& test : cases) {
        // Cleared for each key, so the comparison proves that the key sent exactly one command and
        // not merely that the command came at some time.
        m_pDlg->m_commands.clear();
        Press(test.nKey, test.modifiers, pList);
        EXPECT_EQ(m_pDlg->m_commands, std::vector<int>{test.nCommand}) << test.nKey;
    }
    // Letters without Ctrl run no file command (C is the panel's contrast key), Escape nothing.
    m_pDlg->m_commands.clear();
    Press(Qt::Key_C, Qt::NoModifier, pList);
    Press(Qt::Key_Escape, Qt::NoModifier, pList);
    EXPECT_TRUE(m_pDlg->m_commands.empty());
    EXPECT_TRUE(m_pDlg->isVisible());
}

TEST_F(MainWindowTest, EscapeAndEnterNeverCloseTheWindow)
{
    Start();
    // Three targets and three keys make nine presses: on the window itself, in a text box and on a
    // panel button, since each may treat Enter and Escape in its own way.
    for (QWidget* pTarget : {static_cast<QWidget*>(m_pDlg.get()), Control(IDC_FOLDER),
                             m_pDlg->m_p2DPanel->GetDlgItem(1032)}) {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            Press(key, Qt::NoModifier, pTarget);
    }
    // A close or command that was only posted by a key gets time to arrive before the checks.
    ProcessEventsFor(100);
    EXPECT_TRUE(m_pDlg->isVisible());
    EXPECT_TRUE(m_pDlg->IsCreated());
    EXPECT_TRUE(m_pDlg->m_commands.empty()) << "no file command and no button pressed";
}

TEST_F(MainWindowTest, CtrlCInTheFolderBoxCopiesItsText)
{
    Start();
    auto* pFolder = m_pDlg->GetDlgItemAs<QLineEdit>(IDC_FOLDER);
    pFolder->setFocus();
    // The whole text is selected, so the copy can be compared with the whole content of the box.
    pFolder->selectAll();
    // Emptied first, so that text left by an earlier copy cannot pass for this one.
    QGuiApplication::clipboard()->clear();
    Press(Qt::Key_C, Qt::ControlModifier, pFolder);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), pFolder->text());
    // On the list the same keys send ID_FILE_COPY; here the text box must keep them to itself.
    EXPECT_TRUE(m_pDlg->m_commands.empty());
}

TEST_F(MainWindowTest, F1OpensTheAboutBox)
{
    Start();
    QStringList texts;
    // Starts at -1, which is no expected mode, so the check for 0 fails if the timer's function
    // never gets as far as reading it.
    int nModeWhileOpen = -1;
    // Set before F1 is pressed, so the box is read and closed from the event loop even if the key
    // press returns only after the box has gone.
    QTimer::singleShot(300, [&] {
        auto* pAbout = qobject_cast<CDialogBase*>(QApplication::activeModalWidget());
        // Without a box the texts stay empty, and the wait below runs out and fails the test.
        if (!pAbout)
            return;
        texts << pAbout->windowTitle();
        for (const QLabel* pLabel : pAbout->findChildren<QLabel*>())
            texts << pLabel->text();
        texts << pAbout->GetDlgItemText(IDOK);
        // The main window's keys do not reach through the box.
        QTest::keyClick(pAbout->GetDlgItem(IDOK), Qt::Key_3, Qt::ControlModifier);
        nModeWhileOpen = m_pDlg->GetModes().GetMode();
        // Return on the OK button is what closes the box; the wait below needs it gone.
        QTest::keyClick(pAbout->GetDlgItem(IDOK), Qt::Key_Return);
    });
    Press(Qt::Key_F1);
    ASSERT_TRUE(WaitFor([&] { return !texts.isEmpty() && !QApplication::activeModalWidget(); }, 3000));
    EXPECT_TRUE(texts.contains("About Talwick"));
    // The list's contains compares whole entries, so one label must consist of exactly this text,
    // with the version joined on from the build's macro.
    EXPECT_TRUE(texts.contains("Talwick Version " TALWICK_VERSION));
    EXPECT_TRUE(texts.contains("OK"));
    EXPECT_EQ(nModeWhileOpen, 0);
    EXPECT_TRUE(m_pDlg->isVisible());
}

} // namespace
