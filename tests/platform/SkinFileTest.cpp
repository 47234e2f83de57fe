// The skin file: the real Kestrin.smf names every look the program asks for; a broken
// file is not taken at all.

#include "AppUtility.h"
#include "SkinFile.h"
#include "SkinGlyph.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <string>

namespace {

// Reads skins with CSkinFile and looks at what comes out. The first two tests take the installed
// skin from the application folder, look up names in it and draw glyphs to count or sample their
// pixels. The SkinFileRules tests build tiny skins from the kScheme and kGlyph texts in a
// temporary folder and load those. The broken cases are made from the same texts with one thing
// wrong, so the fragments they cut or replace must stay in kScheme exactly as spelled.
std::string SkinPath()
{
    return CAppUtility().GetAppFolder() + "/Kestrin.smf";
}

// These strings are lookup keys, so their spelling has to follow the names in the skin file,
// DialogFullContral included.
const char* const kSections[] = {"Dialog2D", "DialogEx", "Dialog", "DialogFullContral"};
// Controls that must have a look but no glyph.
const char* const kFrameControls[] = {"TabVideo", "ListViewFile", "TabDialogFrame"};
// Controls that must each have a glyph, whose file exists and can be drawn.
const char* const kButtonControls[] = {
    "Button2D", "Button3D", "ButtonHelp", "ButtonBrowse", "ButtonSetting", "ButtonFull", "ButtonPin",
    "ButtonDev", "ButtonRecord", "ButtonStop", "ButtonCapture", "ButtonZoomin", "ButtonZoomout",
    "ButtonZoomfull", "Button3DMode", "Button3DSwitch", "ButtonUp", "ButtonDown", "ButtonLeft",
    "ButtonRight", "ButtonCenter", "ButtonFullExit", "ButtonFullPause", "ButtonRun", "Buttonstop",
    "ButtonRec"};

// Pixels the glyph covers when drawn at the smallest glyph size.
int CoveredPixels(const CSkinGlyph& glyph)
{
    // At a pixel ratio of 1.0 the image is 48 × 48, so counts compare directly with 48 * 48 =
    // 2304. The colour does not matter here, as only alpha is counted.
    const QImage image = glyph.Pixmap(48, Qt::white, 1.0).toImage();
    // A pixel counts when its alpha is above 128, which leaves out the fainter half of the
    // smoothed edges.
    int nCovered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            nCovered += qAlpha(image.pixel(x, y)) > 128;
    }
    return nCovered;
}

TEST(SkinFile, KestrinNamesEveryLook)
{
    CSkinFile skin;
    ASSERT_TRUE(skin.Load(SkinPath())) << skin.GetStatusText().toStdString();
    for (const char* pszName : kSections)
        EXPECT_NE(skin.FindSection(pszName), nullptr) << pszName;
    const CSkinLook* pMenu = skin.FindMenu("PopupMenuDev");
    // The fatal check ends the test here, before the null pointer would be used below.
    ASSERT_NE(pMenu, nullptr);
    ASSERT_NE(pMenu->pGlyph, nullptr);   // the check mark
    // More than 144 of the 2304 pixels: a check mark is thin, so its limit is half that of the
    // button glyphs.
    EXPECT_GT(CoveredPixels(*pMenu->pGlyph), 48 * 48 / 16);
    for (const char* pszName : kFrameControls) {
        const CSkinLook* pLook = skin.FindControl(pszName);
        ASSERT_NE(pLook, nullptr) << pszName;
        EXPECT_EQ(pLook->pGlyph, nullptr) << pszName;
    }
    for (const char* pszName : kButtonControls) {
        // Adds the control's name to every failure in this pass, the ones without a message of
        // their own included.
        SCOPED_TRACE(pszName);
        const CSkinLook* pLook = skin.FindControl(pszName);
        ASSERT_NE(pLook, nullptr);
        ASSERT_NE(pLook->pGlyph, nullptr);
        EXPECT_TRUE(QFile::exists(pLook->pGlyph->GetPath()));
        // A bold glyph covers a good part of its square, and not all of it.
        const int nCovered = CoveredPixels(*pLook->pGlyph);
        // Between 288 and 2304 pixels, both excluded: an empty drawing fails the first check, a
        // filled square the second.
        EXPECT_GT(nCovered, 48 * 48 / 8);
        EXPECT_LT(nCovered, 48 * 48);
    }
    EXPECT_EQ(skin.FindControl("ButtonNone"), nullptr);
    // Sections and controls are looked up separately: Button2D was found as a control above, yet
    // is no section.
    EXPECT_EQ(skin.FindSection("Button2D"), nullptr);
}

TEST(SkinFile, GlyphTakesTheColourAskedFor)
{
    CSkinFile skin;
    ASSERT_TRUE(skin.Load(SkinPath()));
    const CSkinGlyph& glyph = *skin.FindControl("ButtonStop")->pGlyph;
    // Size 64 at a pixel ratio of 2.0 gives 128 × 128 real pixels, so pixel (64, 64) below is the
    // centre.
    const QImage image = glyph.Pixmap(64, QColor("#FF8C8C"), 2.0).toImage();
    EXPECT_EQ(image.size(), QSize(128, 128));
    EXPECT_EQ(QColor(image.pixel(64, 64)), QColor("#FF8C8C"));
    // Outside its shape the glyph stays transparent, so the button's background can show through.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
}

// googletest makes a new fixture object for each test, so each one starts with an empty folder
// that is removed afterwards.
class SkinFileRules : public testing::Test
{
protected:
    // Returns the full path. Writing a name again replaces the old content, and the file is closed
    // before the caller gets to use the path.
    std::string Write(const QString& strName, const QString& strText)
    {
        QFile file(m_folder.filePath(strName));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(strText.toUtf8());
        return file.fileName().toStdString();
    }

    QTemporaryDir m_folder;
};

const QString kScheme = QStringLiteral(
    "<scheme><name>Plain</name><text>#FFFFFF</text><background>#000000</background>"
    "<pressedText>#FFFF00</pressedText><pressedBackground>#202020</pressedBackground>"
    "<disabledText>#B0B0B0</disabledText><disabledBackground>#000000</disabledBackground>"
    "<focus>#FFFF00</focus><border>#FFFFFF</border></scheme>");
const QString kGlyph = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"5\" height=\"5\"/></svg>");

TEST_F(SkinFileRules, SmallestWholeSkin)
{
    // The skin names its glyph without a folder; it is found beside the skin file, as the path
    // check at the end shows.
    Write("dot.svg", kGlyph);
    // The spaces around dot.svg are deliberate: the name must be trimmed before the file is looked
    // for.
    const std::string strPath = Write("ok.smf", "<skin>" + kScheme
                                                    + "<section><name>Dialog</name><scheme>Plain</scheme></section>"
                                                      "<control><name>ButtonUp</name><scheme>Plain</scheme>"
                                                      "<glyph> dot.svg </glyph></control></skin>");
    CSkinFile skin;
    ASSERT_TRUE(skin.Load(strPath)) << skin.GetStatusText().toStdString();
    EXPECT_EQ(skin.FindSection("Dialog")->scheme.background, QColor("#000000"));
    EXPECT_EQ(skin.FindControl("ButtonUp")->scheme.pressedText, QColor("#FFFF00"));
    EXPECT_EQ(skin.FindControl("ButtonUp")->pGlyph->GetPath(), m_folder.filePath("dot.svg"));
}

TEST_F(SkinFileRules, BrokenFileIsNotTakenAtAll)
{
    // This glyph is valid, so the case with a glyph on a section fails for its place and not for a
    // missing file.
    Write("dot.svg", kGlyph);
    Write("not-svg.svg", "just text");
    const QString kSection = "<section><name>Dialog</name><scheme>Plain</scheme></section>";
    struct Case
    {
        const char* pszWhat;
        QString text;
    };
    // Apart from the first case, each text is a well-formed skin with one rule broken, so a failed
    // check points at that rule.
    const Case kCases[] = {
        {"not XML", "Dialog = white on black"},
        {"another root", "<look>" + kScheme + kSection + "</look>"},
        {"colour missing", "<skin>" + QString(kScheme).remove("<focus>#FFFF00</focus>") + kSection + "</skin>"},
        {"short colour", "<skin>" + QString(kScheme).replace("#B0B0B0", "#BBB") + kSection + "</skin>"},
        {"colour by name", "<skin>" + QString(kScheme).replace("#B0B0B0", "grey") + kSection + "</skin>"},
        {"scheme without name", "<skin>" + QString(kScheme).remove("<name>Plain</name>") + "</skin>"},
        {"scheme twice", "<skin>" + kScheme + kScheme + "</skin>"},
        {"unknown scheme", "<skin>" + kScheme + "<section><name>Dialog</name><scheme>Bold</scheme></section></skin>"},
        {"section twice", "<skin>" + kScheme + kSection + kSection + "</skin>"},
        {"glyph missing", "<skin>" + kScheme
                              + "<control><name>ButtonUp</name><scheme>Plain</scheme><glyph>none.svg</glyph>"
                                "</control></skin>"},
        {"glyph no SVG", "<skin>" + kScheme
                             + "<control><name>ButtonUp</name><scheme>Plain</scheme><glyph>not-svg.svg</glyph>"
                               "</control></skin>"},
        {"glyph on a section", "<skin>" + kScheme
                                   + "<section><name>Dialog</name><scheme>Plain</scheme><glyph>dot.svg</glyph>"
                                     "</section></skin>"},
    };

    const std::string strGood = Write("good.smf", "<skin>" + kScheme + kSection + "</skin>");
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.pszWhat);
        CSkinFile skin;
        // A good skin is loaded first, so the empty results below prove that a failed load also
        // clears what was there before.
        ASSERT_TRUE(skin.Load(strGood));
        EXPECT_FALSE(skin.Load(Write("broken.smf", test.text)));
        EXPECT_TRUE(skin.IsEmpty());
        EXPECT_TRUE(skin.GetSchemes().empty());
        EXPECT_FALSE(skin.GetStatusText().isEmpty());
    }

    CSkinFile skin;
    // A file that does not exist fails like a broken one, here on an object that never held a
    // skin.
    EXPECT_FALSE(skin.Load(m_folder.filePath("missing.smf").toStdString()));
    EXPECT_TRUE(skin.IsEmpty());
}

} // namespace
