// The picture's entries of the main window's own menu do what their keys do.

#include "MainWindowControls.h"
#include "MainWindowFixture.h"
#include "PopupMenuDriver.h"
#include "UserNotice.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// What the picture's commands change, and what the user was told.
struct CPictureState
{
    std::size_t nColourPair;
    bool bLine;
    bool bStrip;
    CCameraTurn turn;
    int nSettingsDialogs;    // dialogs shown over the main window
    QString strTold;

    // The defaulted comparison takes in every field, so a field added later counts in the menu and
    // key comparison at once; State and PrintTo need it too.
    bool operator==(const CPictureState&) const = default;
};

// GoogleTest finds this overload by the argument's type and uses it to print a state in a failed
// comparison.
void PrintTo(const CPictureState& state, std::ostream* pOut)
{
    *pOut << "pair " << state.nColourPair << ", line " << state.bLine << ", strip " << state.bStrip << ", "
          << state.turn.nQuarterTurns << " quarter turns, mirror " << state.turn.bMirror << ", "
          << state.nSettingsDialogs << " dialogs, told \"" << state.strTold.toStdString() << '"';
}

// Lets a state be streamed into an assertion's own message, in the same wording as PrintTo.
std::ostream& operator<<(std::ostream& out, const CPictureState& state)
{
    PrintTo(state, &out);
    return out;
}

class PictureMenuTest : public MainWindowTest
{
protected:
    CPictureState State() const
    {
        const CCaptureEngine& engine = m_pDlg->m_engine;
        int nDialogs = 0;
        // The search also returns dialogs embedded in the window and ones closed but not
        // destroyed; isWindow and isVisible leave those out.
        for (const QDialog* pDialog : m_pDlg->findChildren<QDialog*>())
            nDialogs += pDialog->isWindow() && pDialog->isVisible() ? 1 : 0;
        // The values are matched to the fields by position, so their order must follow the struct.
        return {engine.GetPicture().GetColourPair(), engine.GetPicture().GetReadingGuide().bLine, engine.GetPicture().GetReadingGuide().bStrip,
                engine.GetPicture().GetTurn(), nDialogs, CUserNotice::Instance().GetLastText()};
    }

    // Puts back the picture's settings and closes the dialogs. The last notice, strTold, is not
    // put back, so it still counts when the key's result is compared with the menu's.
    void Restore(const CPictureState& state)
    {
        CCaptureEngine& engine = m_pDlg->m_engine;
        engine.GetPicture().SetColourPair(state.nColourPair);
        // The guide is read, changed in two fields and set whole, so its other fields keep their
        // values.
        CReadingGuide guide = engine.GetPicture().GetReadingGuide();
        guide.bLine = state.bLine;
        guide.bStrip = state.bStrip;
        engine.GetPicture().SetReadingGuide(guide);
        // A failure here leaves only Restore, not the test that called it, and the dialogs below
        // then stay open.
        ASSERT_TRUE(engine.GetPicture().SetTurn(state.turn));
        for (QDialog* pDialog : m_pDlg->findChildren<QDialog*>()) {
            // Closing an embedded dialog would hide a part of the main window, so only separate
            // windows are closed.
            if (pDialog->isWindow())
                pDialog->close();
        }
    }

    // Opens the window menu over the picture and hands it to choose.
    bool OpenWindowMenu(const std::function<void(QMenu&)>& choose)
    {
        // The driver has to exist before the event is sent, since the menu may open while
        // sendEvent is still running.
        CPopupMenuDriver driver(choose);
        const QPoint position(30, 30);
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, m_pDlg->mapToGlobal(position));
        QApplication::sendEvent(m_pDlg.get(), &event);
        return WaitFor([&] { return driver.Opened(); }) && !driver.StayedOpen();
    }
};

// Chooses nCommand in the popup whose caption starts with strCaption.
void ChooseInPopup(QMenu& menu, const QString& strCaption, int nCommand)
{
    for (QAction* pAction : menu.actions()) {
        if (pAction->menu() && pAction->text().startsWith(strCaption)) {
            menu.setActiveAction(pAction);
            // The Right key opens the highlighted entry's popup as a keyboard user would, so the
            // command is chosen in a popup that is showing.
            QTest::keyClick(&menu, Qt::Key_Right);
            ChooseCommand(*pAction->menu(), nCommand);
            return;
        }
    }
    // No caption matched: Escape closes the menu, and the caller notices that the state has not
    // changed.
    QTest::keyClick(&menu, Qt::Key_Escape);
}

} // namespace

TEST_F(PictureMenuTest, EachPictureEntryDoesWhatItsKeyDoes)
{
    struct CCase
    {
        int nCommand;
        int nKey;
    };
    // The colour pair's entry chooses the pair after the current one, as P steps to it.
    const CCase cases[] = {
        {IDM_COLOURPAIR + 1, Qt::Key_P}, {IDM_READINGLINE, Qt::Key_L}, {IDM_READINGSTRIP, Qt::Key_B},
        {IDM_TURN, Qt::Key_O},           {IDM_TURN, Qt::Key_O},        {IDM_MIRROR, Qt::Key_M},
        {IDM_CAMERASETTINGS, Qt::Key_K},
    };
    Start();
    ASSERT_TRUE(WaitForFrame());
    ASSERT_TRUE(Is2DReady());
    // Each case starts from what the key left in the case before, so the second IDM_TURN turns a
    // picture that was already turned.
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.nCommand);
        const CPictureState before = State();
        const bool bOpened = OpenWindowMenu([&](QMenu& menu) {
            // The table's colour pair entry only marks the case; the command comes from the
            // current pair, so pair 0 gives IDM_COLOURPAIR + 1. There is no wrapping, so the
            // current pair must not be the last. The test by size needs the other commands in the
            // table to lie below IDM_COLOURPAIR.
            if (c.nCommand >= IDM_COLOURPAIR)
                ChooseInPopup(menu, QCoreApplication::translate("Talwick", "Colour Pair"), IDM_COLOURPAIR + static_cast<int>(before.nColourPair) + 1);
            else
                ChooseCommand(menu, c.nCommand);
        });
        ASSERT_TRUE(bOpened);
        ASSERT_TRUE(WaitFor([&] { return !(State() == before); }));
        const CPictureState byMenu = State();
        Restore(before);
        // A dialog still open from the menu's command would be counted in the state the key
        // produces.
        ASSERT_TRUE(WaitFor([&] { return State().nSettingsDialogs == 0; }));
        Press(c.nKey);
        ASSERT_TRUE(WaitFor([&] { return State() == byMenu; })) << "by key " << State() << ", by menu " << byMenu;
    }
}

// The menu shows where the picture stands: the current colour pair and what is on are checked.
TEST_F(PictureMenuTest, TheMenuShowsWhatIsOn)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    CCaptureEngine& engine = m_pDlg->m_engine;
    // One of each two neighbours is on: strip but not line, mirror but not turn. An entry that
    // showed its neighbour's state would be caught.
    engine.GetPicture().SetColourPair(3);
    CReadingGuide guide = engine.GetPicture().GetReadingGuide();
    guide.bStrip = true;
    engine.GetPicture().SetReadingGuide(guide);
    ASSERT_TRUE(engine.GetPicture().SetTurn({0, true}));
    std::vector<CPopupItem> items;
    std::vector<CPopupItem> pairs;
    ASSERT_TRUE(OpenWindowMenu([&](QMenu& menu) {
        items = PopupItems(menu);
        for (QAction* pAction : menu.actions()) {
            // Each popup found replaces the list, so the colour pairs must be the last popup in
            // the menu.
            if (pAction->menu())
                pairs = PopupItems(*pAction->menu());
        }
        // Nothing is chosen here, so the callback closes the menu itself; OpenWindowMenu returns
        // false for one that stayed open.
        menu.close();
    }));
    auto checked = [&](int nCommand) {
        for (const CPopupItem& item : items) {
            if (item.nCommand == nCommand)
                return item.bChecked;
        }
        // Returning false alone would satisfy the EXPECT_FALSE checks, so a missing item is
        // reported as a failure of its own.
        ADD_FAILURE() << "no item " << nCommand;
        return false;
    };
    EXPECT_FALSE(checked(IDM_READINGLINE));
    EXPECT_TRUE(checked(IDM_READINGSTRIP));
    EXPECT_FALSE(checked(IDM_TURN));
    EXPECT_TRUE(checked(IDM_MIRROR));
    ASSERT_EQ(pairs.size(), ColourPairs().size());
    for (std::size_t nPair = 0; nPair < pairs.size(); ++nPair) {
        EXPECT_EQ(pairs[nPair].nCommand, IDM_COLOURPAIR + static_cast<int>(nPair));
        EXPECT_EQ(pairs[nPair].text, ColourPairName(nPair));
        EXPECT_EQ(pairs[nPair].bChecked, nPair == 3);
    }
}
