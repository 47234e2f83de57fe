#pragma once

#include "CaptureName.h"
#include "ControlIds.h"
#include "DialogBase.h"

class CCaptureEngine;
enum class EPictureCommand;

// The 2D control panel: the strip of large buttons under the picture while a plain camera
// (or a stereo camera with its stereo processing off) is in use. A child dialog of the main
// window from template 131; the main window creates it, sets the engine and shows or hides
// it with the mode.
class CDialog2D : public CDialogBase
{
public:
    // Controls of template 131.
    static constexpr int IDC_TAB = Panel2DControl::Tab;
    static constexpr int IDC_FULLSCREEN = Panel2DControl::FullScreen;
    static constexpr int IDC_DEVICE = Panel2DControl::Device;
    static constexpr int IDC_CONTRAST = Panel2DControl::Contrast;
    static constexpr int IDC_ZOOMIN = Panel2DControl::ZoomIn;
    static constexpr int IDC_ZOOMOUT = Panel2DControl::ZoomOut;
    static constexpr int IDC_CAPTURE = Panel2DControl::Capture;
    static constexpr int IDC_FREEZE = Panel2DControl::Freeze;
    static constexpr int IDC_ZOOMFULL = Panel2DControl::ZoomFull;
    static constexpr int IDC_PROPERTIES = Panel2DControl::Properties;
    static constexpr int IDC_FORMAT = Panel2DControl::Format;
    static constexpr int IDC_INVERT = Panel2DControl::Invert;
    static constexpr int IDC_READ = Panel2DControl::Read;
    static constexpr int IDC_STATUS = Panel2DControl::Status;
    static constexpr int IDC_ZOOMLABEL = Panel2DControl::ZoomLabel;

    CDialog2D();

    // The main window's engine; not owned. Set right after Create; the freeze button follows
    // the engine's freeze state from then on.
    void SetEngine(CCaptureEngine* pEngine);

    // Enables or disables the camera buttons (not the invert toggle, not the labels).
    bool EnableControls(bool bEnable);
    // The status label: the capture size of the selected camera, or "No Device".
    bool UpdateStatusText();

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    void OnCommand(int nId) override;

private:
    void RunCommand(EPictureCommand command);
    void OnFreeze();
    void OnSnapshot();
    void OnProperties();
    void OnFormat();
    void OnCameraMenu();
    // The zoom label, from the picture model.
    void ShowZoom(double dZoom);
    void ShowFreeze(bool bFrozen);

    CCaptureEngine* m_pEngine = nullptr;
    int m_bLayoutReady = 0;
    CCaptureName m_captureName; // names of this panel's snapshots, with their own counter
};
