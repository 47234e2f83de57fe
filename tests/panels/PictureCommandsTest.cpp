// The picture's zoom and contrast commands from every place that offers them: the 2D and 3D
// panels' buttons, the full-screen bar's buttons, their keys and the bar's wheel. Each reaches
// the one picture model, and each tells what the picture shows now.

#include "AppSettings.h"
#include "CaptureEngine.h"
#include "Dialog2D.h"
#include "Dialog3D.h"
#include "FullScreenBar.h"
#include "PictureModel.h"
#include "UiTestSupport.h"
#include "UserNotice.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CPressable2D : public CDialog2D
{
public:
    void Press(int nId) { OnCommand(nId); }
};

enum class ESource
{
    Panel2D,
    Panel3D,
    Bar,
    Keys2D,
    KeysBar,
    WheelBar,
};

enum class ECommand
{
    ZoomIn,
    ZoomOut,
    ZoomReset,
    Contrast,
};

const char* SourceName(ESource source)
{
    switch (source) {
    case ESource::Panel2D: return "2D panel";
    case ESource::Panel3D: return "3D panel";
    case ESource::Bar: return "full-screen bar";
    case ESource::Keys2D: return "keys in 2D";
    case ESource::KeysBar: return "keys in full screen";
    case ESource::WheelBar: return "wheel in full screen";
    }
    return "?";
}

class PictureCommands : public testing::Test
{
protected:
    PictureCommands()
    {
        g_pSettings = &m_settings;
        m_settings.folder = m_workingFolder.Path().toStdString();
        m_panel2D.Create(nullptr);
        m_panel2D.SetEngine(&m_engine);
        m_panel3D.Create(nullptr);
        m_panel3D.SetEngine(&m_engine);
        m_panel3D.EnableControls(true);
        // The bar deletes itself when its window goes, as in full screen.
        m_pBar = new CFullScreenBar;
        m_pBar->Create(nullptr);
        m_pBar->SetEngine(&m_engine);
        m_panel2D.EnableControls(true);
        for (QWidget* pWindow : std::initializer_list<QWidget*>{&m_panel2D, &m_panel3D, m_pBar})
            pWindow->show();
    }
    ~PictureCommands() override
    {
        m_pBar->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_panel3D.DestroyWindow();
        g_pSettings = nullptr;
    }

    CPictureModel& Picture() { return m_engine.GetPicture(); }

    void Key(CDialogBase& panel, Qt::Key key)
    {
        const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        ASSERT_TRUE(panel.PostShortcutCommand(event)) << "no control has the key " << key;
        QCoreApplication::processEvents();
    }

    void Wheel(int nDelta)
    {
        const QPointF centre(m_pBar->width() / 2.0, m_pBar->height() / 2.0);
        QWheelEvent event(centre, m_pBar->mapToGlobal(centre), QPoint(), QPoint(0, nDelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_pBar, &event);
    }

    void Run(ESource source, ECommand command)
    {
        const Qt::Key keys[] = {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_unknown, Qt::Key_C};
        const Qt::Key key = keys[static_cast<int>(command)];
        switch (source) {
        case ESource::Panel2D: {
            const int ids[] = {CDialog2D::IDC_ZOOMIN, CDialog2D::IDC_ZOOMOUT, CDialog2D::IDC_ZOOMFULL,
                               CDialog2D::IDC_CONTRAST};
            m_panel2D.Press(ids[static_cast<int>(command)]);
            return;
        }
        case ESource::Panel3D: {
            const int ids[] = {CDialog3D::IDC_ZOOMIN, CDialog3D::IDC_ZOOMOUT, CDialog3D::IDC_ZOOMFULL, 0};
            ASSERT_NE(ids[static_cast<int>(command)], 0) << "the 3D panel has no such command";
            m_panel3D.OnCommand(ids[static_cast<int>(command)]);
            return;
        }
        case ESource::Bar: {
            const int ids[] = {CFullScreenBar::IDC_ZOOMIN, CFullScreenBar::IDC_ZOOMOUT, 0,
                               CFullScreenBar::IDC_CONTRAST};
            ASSERT_NE(ids[static_cast<int>(command)], 0) << "the bar has no such command";
            m_pBar->OnCommand(ids[static_cast<int>(command)]);
            return;
        }
        case ESource::Keys2D: Key(m_panel2D, key); return;
        case ESource::KeysBar: Key(*m_pBar, key); return;
        case ESource::WheelBar:
            ASSERT_TRUE(command == ECommand::ZoomIn || command == ECommand::ZoomOut);
            Wheel(command == ECommand::ZoomIn ? 120 : -120);
            return;
        }
    }

    CTemporaryWorkingFolder m_workingFolder;
    CAppSettings m_settings;
    CCaptureEngine m_engine;
    CPressable2D m_panel2D;
    CDialog3D m_panel3D;
    CFullScreenBar* m_pBar = nullptr;
};

TEST_F(PictureCommands, EveryPlaceChangesTheOnePictureAndTellsIt)
{
    struct Step
    {
        ESource source;
        ECommand command;
    };
    struct Case
    {
        const char* pszWhat;
        std::vector<Step> steps;       // from colour at 1x
        double dZoom;                  // after the steps
        EContrastStep contrast;
        const char* pszTold;           // the last text told; empty: the last step told nothing
    };
    const Case cases[] = {
        {"zoom in, each place", {{ESource::Panel2D, ECommand::ZoomIn}, {ESource::Panel3D, ECommand::ZoomIn},
          {ESource::Bar, ECommand::ZoomIn}, {ESource::Keys2D, ECommand::ZoomIn}, {ESource::KeysBar, ECommand::ZoomIn},
          {ESource::WheelBar, ECommand::ZoomIn}}, 2.5, EContrastStep::Colour, "Zoom 2.5\u00D7"},
        {"zoom out, each place", {{ESource::Panel2D, ECommand::ZoomIn}, {ESource::Panel2D, ECommand::ZoomIn},
          {ESource::Panel2D, ECommand::ZoomIn}, {ESource::Panel2D, ECommand::ZoomIn}, {ESource::Panel2D, ECommand::ZoomIn},
          {ESource::Panel2D, ECommand::ZoomIn}, {ESource::Panel3D, ECommand::ZoomOut}, {ESource::Bar, ECommand::ZoomOut},
          {ESource::Keys2D, ECommand::ZoomOut}, {ESource::KeysBar, ECommand::ZoomOut}, {ESource::WheelBar, ECommand::ZoomOut}},
         1.25, EContrastStep::Colour, "Zoom 1.25\u00D7"},
        {"zoom out at 1x tells nothing", {{ESource::Bar, ECommand::ZoomIn}, {ESource::Bar, ECommand::ZoomOut},
          {ESource::Bar, ECommand::ZoomOut}}, 1.0, EContrastStep::Colour, ""},
        {"reset from 3D", {{ESource::Bar, ECommand::ZoomIn}, {ESource::Panel3D, ECommand::ZoomReset}}, 1.0,
         EContrastStep::Colour, "Zoom 1\u00D7"},
        {"black and white starts at its floor", {{ESource::Keys2D, ECommand::Contrast}}, 1.1, EContrastStep::BlackWhite,
         "Black and white"},
        // The bar went below black and white's floor: "Zoom 0.85x", the page small on black.
        {"the bar's zoom out stops at black and white's floor",
         {{ESource::Panel2D, ECommand::Contrast}, {ESource::Bar, ECommand::ZoomOut}}, 1.1, EContrastStep::BlackWhite, ""},
        {"the wheel stops there too", {{ESource::Panel2D, ECommand::Contrast}, {ESource::WheelBar, ECommand::ZoomOut}},
         1.1, EContrastStep::BlackWhite, ""},
        {"zoom in from the floor goes to the steps", {{ESource::Panel2D, ECommand::Contrast},
          {ESource::Bar, ECommand::ZoomIn}}, 1.25, EContrastStep::BlackWhite, "Zoom 1.25\u00D7"},
        // The contrast step was each place's own: C in 2D, then in full screen, said "Black and
        // white" twice.
        {"the contrast cycle goes on in full screen", {{ESource::Keys2D, ECommand::Contrast},
          {ESource::KeysBar, ECommand::Contrast}}, 1.1, EContrastStep::Inverted, "Inverted"},
        {"and back in 2D", {{ESource::Panel2D, ECommand::Contrast}, {ESource::Bar, ECommand::Contrast},
          {ESource::Panel2D, ECommand::Contrast}}, 1.0, EContrastStep::Colour, "Colour"},
        {"reset in black and white keeps the floor", {{ESource::Panel2D, ECommand::Contrast},
          {ESource::Panel2D, ECommand::ZoomIn}, {ESource::Panel2D, ECommand::ZoomIn}, {ESource::Panel2D, ECommand::ZoomReset}},
         1.1, EContrastStep::BlackWhite, "Zoom 1.1\u00D7"},
    };
    for (const Case& c : cases) {
        while (Picture().GetContrastStep() != EContrastStep::Colour)
            Picture().StepContrast();
        Picture().ResetZoom();
        QString strBeforeLast;
        for (const Step& step : c.steps) {
            strBeforeLast = CUserNotice::Instance().GetLastText();
            Run(step.source, step.command);
        }
        EXPECT_NEAR(Picture().GetZoom(), c.dZoom, 0.000001) << c.pszWhat;
        EXPECT_EQ(Picture().GetContrastStep(), c.contrast) << c.pszWhat;
        EXPECT_EQ(CUserNotice::Instance().GetLastText().toStdString(),
                  *c.pszTold ? std::string(c.pszTold) : strBeforeLast.toStdString()) << c.pszWhat;
    }
}

// 32 presses of + from black and white's floor went on in steps of 0.25 from 1.1, past the
// ceiling to 8.1.
TEST_F(PictureCommands, ZoomInStopsAtTheCeilingFromEveryPlace)
{
    for (const ESource source : {ESource::Panel2D, ESource::Panel3D, ESource::Bar, ESource::KeysBar, ESource::WheelBar}) {
        if (Picture().GetContrastStep() != EContrastStep::BlackWhite) {
            while (Picture().GetContrastStep() != EContrastStep::Colour)
                Picture().StepContrast();
            Picture().StepContrast();
        }
        Picture().ResetZoom();
        for (int nPress = 0; nPress < 32; ++nPress)
            Run(source, ECommand::ZoomIn);
        EXPECT_DOUBLE_EQ(Picture().GetZoom(), CPictureModel::kZoomLargest) << SourceName(source);
        EXPECT_EQ(CUserNotice::Instance().GetLastText().toStdString(), "Zoom 8\u00D7") << SourceName(source);
    }
}

// Every place shows the model's state: the 2D panel's zoom label follows a change made in full
// screen.
TEST_F(PictureCommands, The2DPanelShowsAZoomChangedElsewhere)
{
    Run(ESource::Bar, ECommand::ZoomIn);
    Run(ESource::WheelBar, ECommand::ZoomIn);
    EXPECT_EQ(m_panel2D.GetDlgItemText(CDialog2D::IDC_ZOOMLABEL).toStdString(), "x1.500000");
}

} // namespace
