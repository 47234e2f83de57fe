// The skin library's entry points on real windows: looks applied, swapped and dropped;
// without a skin every call still works and the platform draws.

#include "AppUtility.h"
#include "Menu.h"
#include "Resource.h"
#include "SkinFile.h"
#include "SkinLibrary.h"
#include "TestDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Calls the skin library on real dialogs and judges the result by grabbing widgets and counting
// pixels of exact colours, which therefore have to match those in Kestrin.smf. The fixture starts
// the library, loads the skin and shows the panel before each test, and shuts the library down
// after it, because the library keeps its state between calls and not in an object the test owns.
// The last test does without the fixture, since it has to begin with the library not yet
// initialised.
const QColor kNearBlack("#0A0A0A");
const QColor kYellow("#FFFF00");
const QColor kLightRed("#FF8C8C");
const QColor kPressed("#1C2A4A");
const QColor kDisabled("#B0B0B0");
const QColor kCyan("#00FFFF");
// A skinned 130 × 130 button is mostly near-black; the platform's button shows a few
// such pixels at most in its text and frame.
constexpr int kSkinnedArea = 130 * 130 / 4;

std::string SkinPath()
{
    return CAppUtility().GetAppFolder() + "/Kestrin.smf";
}

// Counts exact matches only, so blended edge pixels are left out and the limits in the tests stay
// well below the drawn area. A null area means the whole image; any other must lie inside it.
// QRect(20, 20, 90, 50) covers x 20 to 109 and y 20 to 69, as right() and bottom() are inclusive.
int CountColour(const QImage& image, const QColor& colour, const QRect& area = {})
{
    const QRect rect = area.isNull() ? image.rect() : area;
    int nCount = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            nCount += QColor(image.pixel(x, y)).rgb() == colour.rgb();
    }
    return nCount;
}

// Renders the widget afresh, so a change of look shows without waiting for a repaint on screen.
// The fixed coordinates in the tests take one image pixel for one widget pixel.
QImage Grab(QWidget* pWidget)
{
    return pWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The 2D panel with its freeze button made large, as a panel lays it out for a user who
// needs big controls.
class SkinLibrary : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the load: SkinLoadFile fails while the library is not initialised.
        ASSERT_TRUE(SkinInitialize());
        ASSERT_TRUE(SkinLoadFile(SkinPath()));
        ASSERT_TRUE(m_panel.Create(nullptr));
        m_pFreeze = m_panel.GetDlgItemAs<QPushButton>(1037);
        // At this size both the glyph and the text under it have room, and the sampled rectangles
        // and kSkinnedArea (4225 pixels) rely on it.
        m_pFreeze->setGeometry(10, 10, 130, 130);
        m_panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
    }

    // Runs before m_panel is destroyed, so the library is shut down while the skinned widgets
    // still exist. googletest calls it even when SetUp failed.
    void TearDown() override { SkinShutdown(); }

    CTestDialog m_panel{IDD_DIALOG2D};
    // Points at a control of m_panel; SetUp fills it in.
    QPushButton* m_pFreeze = nullptr;
};

TEST_F(SkinLibrary, ControlLookSwapsAtOnce)
{
    ASSERT_TRUE(SkinApplyToControl(m_pFreeze, "ButtonRecord", "Dialog2D"));
    ASSERT_TRUE(SkinSetControlText(m_pFreeze, "Freeze"));
    EXPECT_EQ(SkinGetControlSkin(m_pFreeze), "ButtonRecord");
    EXPECT_EQ(m_pFreeze->accessibleName(), "Freeze");
    const QImage record = Grab(m_pFreeze);
    EXPECT_GT(CountColour(record, kNearBlack), kSkinnedArea);
    // The glyph in the upper part, the text under it, both yellow.
    EXPECT_GT(CountColour(record, kYellow, QRect(20, 20, 90, 50)), 200);
    EXPECT_GT(CountColour(record, kYellow, QRect(8, 100, 114, 22)), 50);
    EXPECT_EQ(CountColour(record, kLightRed), 0);

    // The text is not set again: the light red in the lower strip below shows that it outlives the
    // change of look.
    ASSERT_TRUE(SkinApplyToControl(m_pFreeze, "ButtonStop", "Dialog2D"));
    EXPECT_EQ(SkinGetControlSkin(m_pFreeze), "ButtonStop");
    const QImage stop = Grab(m_pFreeze);
    // Zero and not just few: neither glyph nor text may keep the colour of the look before.
    EXPECT_EQ(CountColour(stop, kYellow), 0);
    EXPECT_GT(CountColour(stop, kLightRed, QRect(20, 20, 90, 50)), 200);
    EXPECT_GT(CountColour(stop, kLightRed, QRect(8, 100, 114, 22)), 50);
}

TEST_F(SkinLibrary, StatesHaveTheirColours)
{
    ASSERT_TRUE(SkinApplyToControl(m_pFreeze, "ButtonCapture", "Dialog2D"));
    // The checked state stands for pressed here: it is drawn with the pressed colours.
    m_pFreeze->setChecked(true);
    const QImage checked = Grab(m_pFreeze);
    EXPECT_GT(CountColour(checked, kPressed), kSkinnedArea);
    EXPECT_GT(CountColour(checked, Qt::white), 200);   // pressed text of the Action scheme
    // Unchecked again, so that the next grab shows the disabled state alone.
    m_pFreeze->setChecked(false);

    m_pFreeze->setEnabled(false);
    const QImage disabled = Grab(m_pFreeze);
    EXPECT_GT(CountColour(disabled, kDisabled), 200);
    EXPECT_EQ(CountColour(disabled, kYellow), 0);
    m_pFreeze->setEnabled(true);

    // A widget has the focus only in the active window, so the panel is activated first.
    QApplication::setActiveWindow(&m_panel);
    m_pFreeze->setFocus();
    ASSERT_TRUE(m_pFreeze->hasFocus());
    const QImage focused = Grab(m_pFreeze);
    // The corner and the middle of the left edge, one pixel in: the focus frame has to run along
    // the button's outer edge.
    EXPECT_EQ(QColor(focused.pixel(1, 1)), kCyan);
    EXPECT_EQ(QColor(focused.pixel(1, 65)), kCyan);
}

TEST_F(SkinLibrary, SmallButtonKeepsItsTextAsName)
{
    QWidget* pZoomIn = m_panel.GetDlgItem(1034);   // 50 × 50: room for the glyph only
    ASSERT_TRUE(SkinApplyToControl(pZoomIn, "ButtonZoomin", "Dialog2D"));
    ASSERT_TRUE(SkinSetControlText(pZoomIn, "Zoom In"));
    EXPECT_EQ(pZoomIn->accessibleName(), "Zoom In");
    // The glyph alone has to give these pixels, out of 2500 in the button.
    EXPECT_GT(CountColour(Grab(pZoomIn), Qt::white), 100);
}

TEST_F(SkinLibrary, DialogsListsAndTabs)
{
    CTestDialog web(IDD_DIALOGWEB);
    ASSERT_TRUE(web.Create(nullptr));
    ASSERT_TRUE(SkinApplyToDialog(&web, "Dialog2D"));
    // Three pixels in from the corner there is only the dialog's background.
    EXPECT_EQ(QColor(Grab(&web).pixel(3, 3)), kNearBlack);

    // This dialog is never shown; grabbing its controls works all the same.
    CTestDialog main(IDD_MAIN_WINDOW);
    ASSERT_TRUE(main.Create(nullptr));
    QWidget* pList = main.GetDlgItem(1009);
    ASSERT_TRUE(SkinApplyToControl(pList, "ListViewFile", "Dialog"));
    // Controls of one dialog may take their looks from different sections.
    ASSERT_TRUE(SkinApplyToControl(main.GetDlgItem(1006), "TabVideo", "DialogEx"));
    EXPECT_EQ(SkinGetControlSkin(pList), "ListViewFile");
    const QImage list = Grab(pList);
    EXPECT_EQ(QColor(list.pixel(list.width() / 2, list.height() / 2)), kNearBlack);
    // The video tab frames the picture area with the outline colour.
    const QImage tab = Grab(main.GetDlgItem(1006));
    EXPECT_EQ(QColor(tab.pixel(1, tab.height() / 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(tab.pixel(tab.width() / 2, tab.height() / 2)), kNearBlack);
}

TEST_F(SkinLibrary, UnknownNamesLeaveTheControlAlone)
{
    // Either name being unknown is enough to refuse the call, and a null control is refused too.
    EXPECT_FALSE(SkinApplyToControl(m_pFreeze, "ButtonNone", "Dialog2D"));
    EXPECT_FALSE(SkinApplyToControl(m_pFreeze, "ButtonRecord", "DialogNone"));
    EXPECT_FALSE(SkinApplyToDialog(&m_panel, "DialogNone"));
    EXPECT_FALSE(SkinApplyToControl(nullptr, "ButtonRecord", "Dialog2D"));
    // The refused calls left no trace: no skin name on the button, no style sheet on the panel,
    // and fewer than 422 near-black pixels.
    EXPECT_TRUE(SkinGetControlSkin(m_pFreeze).isEmpty());
    EXPECT_TRUE(m_panel.styleSheet().isEmpty());
    EXPECT_LT(CountColour(Grab(m_pFreeze), kNearBlack), kSkinnedArea / 10);
}

TEST_F(SkinLibrary, DroppedSkinGivesThePlatformBack)
{
    ASSERT_TRUE(SkinApplyToControl(m_pFreeze, "ButtonRecord", "Dialog2D"));
    ASSERT_GT(CountColour(Grab(m_pFreeze), kNearBlack), kSkinnedArea);

    // A broken file replaces the skin with none.
    QTemporaryDir folder;
    QFile broken(folder.filePath("broken.smf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Well-formed XML, but the scheme has a name and no colours, so the load fails.
    broken.write("<skin><scheme><name>x</name></scheme></skin>");
    broken.close();
    EXPECT_FALSE(SkinLoadFile(broken.fileName().toStdString()));
    // The button was not touched since, so the failed load itself took the look off it.
    EXPECT_LT(CountColour(Grab(m_pFreeze), kNearBlack), kSkinnedArea / 10);

    ASSERT_TRUE(SkinLoadFile(SkinPath()));
    // The button still knows which look it was given: loading the skin again brings it back
    // without another SkinApplyToControl.
    EXPECT_GT(CountColour(Grab(m_pFreeze), kNearBlack), kSkinnedArea);
    SkinShutdown();
    EXPECT_LT(CountColour(Grab(m_pFreeze), kNearBlack), kSkinnedArea / 10);
    // After the shutdown the library refuses new looks as it did before SkinInitialize.
    EXPECT_FALSE(SkinApplyToControl(m_pFreeze, "ButtonRecord", "Dialog2D"));
    EXPECT_EQ(SkinGetFile(), nullptr);
}

TEST_F(SkinLibrary, MenuLook)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MENU));
    QMenu* pPopup = menu.GetSubMenu(1)->GetQMenu();
    // A known and an unknown name, in this order, so the second pass also shows that the first
    // look does not stay on the menu.
    for (const char* pszSkin : {"PopupMenuDev", "PopupMenuNone"}) {
        // The call below returns only once the menu is closed, so a timer running in the menu's
        // own event loop has to close it. It fires every 10 ms, so a tick that comes before the
        // menu is open does no harm.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* pOpen = QApplication::activePopupWidget())
                pOpen->close();
        });
        closer.start(10);
        // With TPM_RETURNCMD the result is the chosen command; 0 means the menu closed without a
        // choice, under the unknown skin name as well.
        EXPECT_EQ(SkinTrackPopupMenu(menu.GetSubMenu(1), pszSkin, TPM_RETURNCMD, 50, 50, &m_panel), 0);
        EXPECT_EQ(pPopup->styleSheet().contains(kNearBlack.name()), pszSkin == std::string("PopupMenuDev"));
    }
}

// Without a skin file every call works and nothing is skinned.
TEST(SkinLibraryWithoutSkin, EveryCallWorksUnskinned)
{
    CTestDialog panel(IDD_DIALOG2D);
    ASSERT_TRUE(panel.Create(nullptr));
    QWidget* pButton = panel.GetDlgItem(1000);

    // Not even initialised.
    EXPECT_FALSE(SkinLoadFile(SkinPath()));
    EXPECT_EQ(SkinGetFile(), nullptr);
    EXPECT_FALSE(SkinApplyToControl(pButton, "ButtonFull", "Dialog2D"));

    ASSERT_TRUE(SkinInitialize());
    QTemporaryDir folder;
    // The new folder is empty, so the file is missing and the library runs on with no skin.
    EXPECT_FALSE(SkinLoadFile(folder.filePath("Kestrin.smf").toStdString()));
    EXPECT_FALSE(SkinApplyToDialog(&panel, "Dialog2D"));
    EXPECT_FALSE(SkinApplyToControl(pButton, "ButtonFull", "Dialog2D"));
    // Setting the text succeeds without a skin: the caption and the accessible name do not depend
    // on one.
    EXPECT_TRUE(SkinSetControlText(pButton, "Full Screen"));
    EXPECT_EQ(panel.GetDlgItemText(1000), "Full Screen");
    EXPECT_EQ(pButton->accessibleName(), "Full Screen");
    EXPECT_FALSE(SkinSetControlText(nullptr, "Full Screen"));
    EXPECT_TRUE(panel.styleSheet().isEmpty());
    EXPECT_TRUE(pButton->styleSheet().isEmpty());
    EXPECT_LT(CountColour(Grab(pButton), kNearBlack), 50 * 50 / 4);
    // Leaves the library shut down for whichever test runs next.
    SkinShutdown();
}

} // namespace
