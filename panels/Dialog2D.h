#pragma once

#include "CaptureName.h"
#include "DialogBase.h"

class CCaptureEngine;

// The 2D control panel: the strip of large buttons under the picture while a plain camera
// (or a stereo camera with its stereo processing off) is in use. A child dialog of the main
// window from template 131; the main window creates it, sets the engine and shows or hides
// it with the mode.
class CDialog2D : public CDialogBase
{
public:
    // Controls of template 131.
    static constexpr int IDC_TAB = 1054;
    static constexpr int IDC_FULLSCREEN = 1000;
    static constexpr int IDC_DEVICE = 1031;
    static constexpr int IDC_CONTRAST = 1071;
    static constexpr int IDC_ZOOMIN = 1034;
    static constexpr int IDC_ZOOMOUT = 1035;
    static constexpr int IDC_CAPTURE = 1032;
    static constexpr int IDC_FREEZE = 1037;
    static constexpr int IDC_ZOOMFULL = 1036;
    static constexpr int IDC_PROPERTIES = 1030;
    static constexpr int IDC_FORMAT = 1033;
    static constexpr int IDC_INVERT = 1072;
    static constexpr int IDC_READ = 1073;
    static constexpr int IDC_STATUS = 1060;
    static constexpr int IDC_ZOOMLABEL = 1061;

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
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomReset();
    void OnContrast();
    void OnInvert();
    void OnFreeze();
    void OnSnapshot();
    void OnProperties();
    void OnFormat();
    void OnCameraMenu();
    void ShowZoom();
    void ShowFreeze(bool bFrozen);

    CCaptureEngine* m_pEngine = nullptr;
    int m_bLayoutReady = 0;
    int m_nContrastStep = 0;   // 0 colour, 1 black-and-white, 2 inverted black-and-white
    int m_bInvert = 0;         // state of the invert toggle
    CCaptureName m_captureName; // names of this panel's snapshots, with their own counter
};
