// Our users have low vision: every text and glyph colour of Kestrin.smf against the
// background it is drawn on reaches a contrast ratio of 7:1 (WCAG 2 level AAA), and so do
// the focus frame and the outlines.

#include "AppUtility.h"
#include "SkinFile.h"
#include "SkinGlyph.h"
#include "SkinPalette.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <set>

namespace {

constexpr double kMinimumContrast = 7.0;

// Relative luminance of an sRGB colour (WCAG 2).
double Luminance(const QColor& colour)
{
    auto linear = [](int nChannel) {
        const double c = nChannel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(SkinContrast, RatioMatchesKnownValues)
{
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor("#767676"), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor("#595959"), Qt::white), 7.0, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor("#123456"), QColor("#123456")), 1.0, 1e-9);
}

void ExpectReadable(const CSkinLook& look)
{
    const CSkinScheme& s = look.scheme;
    const struct
    {
        const char* pszPair;
        QColor foreground;
        QColor background;
    } kPairs[] = {
        {"text", s.text, s.background},
        {"pressed text", s.pressedText, s.pressedBackground},
        {"disabled text", s.disabledText, s.disabledBackground},
        {"focus frame", s.focus, s.background},
        {"focus frame while pressed", s.focus, s.pressedBackground},
        {"outline", s.border, s.background},
        {"outline while pressed", s.border, s.pressedBackground},
    };
    for (const auto& pair : kPairs) {
        EXPECT_GE(ContrastRatio(pair.foreground, pair.background), kMinimumContrast)
            << look.strName.toStdString() << ", " << pair.pszPair << ": " << pair.foreground.name().toStdString()
            << " on " << pair.background.name().toStdString();
    }
}

// The colours a glyph file draws with itself, where it covers its pixels fully.
std::set<QRgb> OwnColours(const CSkinGlyph& glyph)
{
    QSvgRenderer renderer(glyph.GetPath());
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255)
                colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

TEST(SkinContrast, EveryLookOfKestrinIsReadable)
{
    CSkinFile skin;
    ASSERT_TRUE(skin.Load(CAppUtility().GetAppFolder() + "/Kestrin.smf")) << skin.GetStatusText().toStdString();
    int nLooks = 0;
    for (const auto* pLooks : {&skin.GetSections(), &skin.GetMenus(), &skin.GetControls()}) {
        for (const auto& [strName, look] : *pLooks) {
            ExpectReadable(look);
            ++nLooks;
        }
    }
    EXPECT_GE(nLooks, 34);   // 4 sections, 1 menu, 29 controls

    // A menu's check mark keeps its own colours, on the item at rest and chosen.
    for (const auto& [strName, look] : skin.GetMenus()) {
        ASSERT_NE(look.pGlyph, nullptr);
        const std::set<QRgb> colours = OwnColours(*look.pGlyph);
        ASSERT_FALSE(colours.empty());
        for (const QRgb colour : colours) {
            EXPECT_GE(ContrastRatio(QColor(colour), look.scheme.background), kMinimumContrast);
            EXPECT_GE(ContrastRatio(QColor(colour), look.scheme.pressedBackground), kMinimumContrast);
        }
    }
}

// The palette Qt's own windows take from the skin pairs every text role with the background
// it is drawn on at 7:1 too, in every state.
TEST(SkinContrast, ThePaletteOfQtsOwnWindowsIsReadable)
{
    CSkinFile skin;
    ASSERT_TRUE(skin.Load(CAppUtility().GetAppFolder() + "/Kestrin.smf")) << skin.GetStatusText().toStdString();
    const CSkinLook* pLook = skin.FindSection(QStringLiteral("Dialog"));
    ASSERT_NE(pLook, nullptr);
    const QPalette palette = SkinPalette(pLook->scheme);
    const struct
    {
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    } kPairs[] = {
        {QPalette::WindowText, QPalette::Window},       {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},       {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase}, {QPalette::PlaceholderText, QPalette::Base},
        {QPalette::Link, QPalette::Base},               {QPalette::LinkVisited, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},      {QPalette::BrightText, QPalette::Window},
    };
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto& pair : kPairs) {
            EXPECT_GE(ContrastRatio(palette.color(group, pair.text), palette.color(group, pair.background)),
                      kMinimumContrast)
                << "group " << group << ", role " << pair.text << " on " << pair.background;
        }
    }
}

} // namespace
