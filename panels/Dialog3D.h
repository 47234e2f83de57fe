#pragma once

#include "CaptureName.h"
#include "ControlIds.h"
#include "DialogBase.h"

#include "IStereoCameraControl.h"
#include "IStereoDeviceLocator.h"

#include <cstdint>
#include <ctime>
#include <memory>

enum class EPictureCommand;
class CCaptureEngine;

// The 3D control panel: takes the 2D panel's place under the picture while a stereo camera
// runs with its stereo processing on. A child dialog of the main window from template 132.
// It owns the stereo camera control component's two objects, through which the mode
// controller finds stereo cameras and switches their stereo processing. Needs g_pSettings.
class CDialog3D : public CDialogBase
{
public:
    // Controls of template 132.
    static constexpr int IDC_TAB = Panel3DControl::Tab;
    static constexpr int IDC_PROPERTIES = Panel3DControl::Properties;
    static constexpr int IDC_FULLSCREEN = Panel3DControl::FullScreen;
    static constexpr int IDC_FORMAT = Panel3DControl::Format;
    static constexpr int IDC_DEVICE = Panel3DControl::Device;
    static constexpr int IDC_RECORD = Panel3DControl::Record;
    static constexpr int IDC_CAPTURE = Panel3DControl::Capture;
    static constexpr int IDC_ZOOMIN = Panel3DControl::ZoomIn;
    static constexpr int IDC_ZOOMOUT = Panel3DControl::ZoomOut;
    static constexpr int IDC_ZOOMFULL = Panel3DControl::ZoomFull;
    static constexpr int IDC_3DMODE = Panel3DControl::StereoMode;
    static constexpr int IDC_EYESWAP = Panel3DControl::EyeSwap;
    static constexpr int IDC_UP = Panel3DControl::Up;
    static constexpr int IDC_DOWN = Panel3DControl::Down;
    static constexpr int IDC_LEFT = Panel3DControl::Left;
    static constexpr int IDC_RIGHT = Panel3DControl::Right;
    static constexpr int IDC_CENTRE = Panel3DControl::Centre;
    static constexpr int IDC_STATUS = Panel3DControl::Status;
    static constexpr int IDC_RECORDCLOCK = Panel3DControl::RecordClock;

    // The record clock's timer.
    static constexpr int kClockTimer = 1;

    CDialog3D();
    ~CDialog3D() override;

    // The main window's engine; not owned. Set right after Create.
    void SetEngine(CCaptureEngine* pEngine);

    // Enables or disables the 16 buttons (not the frame, not the labels).
    bool EnableControls(bool bEnable);
    // While recording (true) only what cannot disturb the recording stays usable: the
    // offsets, the eye exchange, the property sheet, full screen and the record button.
    // False turns that round.
    bool EnableForRecording(bool bRecording);
    // The status label: the capture size of the selected camera, or "No Device".
    bool UpdateStatusText();
    // The record clock: the time the running recording has lasted, "00 : 00 : 00" without one.
    bool UpdateRecordClock();

    // Stereo camera control. True when video device nIndex of the engine's latest
    // enumeration is a stereo camera; asking changes nothing.
    bool IsStereoCamera(int nIndex);
    // True when the engine's selected camera is a stereo camera; the control object is
    // attached to it, so that the stereo commands act on the camera that runs.
    bool IsCurrentCameraStereo();
    // Reads the selected camera's output mode and colour pair into the pointers that are not
    // null, and follows the mode: polarised (2) disables the zoom buttons and places the video
    // at native size, anaglyph (3) enables them and fits it. The mode, or -1 when it cannot
    // be read.
    int SyncStereoMode(int* pMode, int* pColour);
    // Switches the selected stereo camera's stereo processing; switching on restores the
    // stored mode, colour pair and offsets. False for a camera that is no stereo camera or
    // refuses the switch.
    bool EnableStereo(bool bOn);

    // The buttons' commands and those of the 3D mode menu (32775-32780).
    void OnCommand(int nId) override;

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    void OnTimer(int nIdEvent) override;
    void OnDestroy() override;
    // Escape and Enter do nothing; the arrow keys send the offset commands (with Shift, the
    // keyboard table does).
    bool PreTranslateMessage(const QKeyEvent& key, int nCtrlId) override;

private:
    void OnSnapshot();
    void OnProperties();
    void OnFormat();
    void OnCameraMenu();
    void RunCommand(EPictureCommand command);
    void OnRecord();
    void StartRecording();
    void StopRecording();
    void OnRecordingFinished();
    void On3DModeMenu();
    bool OnStereoOutput(int nCommand);
    void OnEyeExchange();
    bool OnOffset(int nCommand);
    void OnCentre();
    void CreateStereoObjects();
    void ReleaseStereoObjects();
    int GetStereoProperty(std::uint32_t nPropertyId, std::int32_t& nValue);
    int SetStereoProperty(std::uint32_t nPropertyId, std::int32_t nValue);
    void EnableZoomButtons(bool bEnable);
    void PlaceVideo(int nPlacementMode);

    CCaptureEngine* m_pEngine = nullptr;
    int m_bLayoutReady = 0;
    int m_nTimerId = 0;
    int m_bRecording = 0;               // 1 while this panel's recording runs
    int m_bFinishing = 0;               // 1 while its end is on its way to the file
    std::int64_t m_tRecordStart = 0;    // calendar time in seconds the recording started at
    CCaptureName m_captureName;         // names of this panel's files, with their own counter
    int m_bEyesSwapped = 0;             // the eye exchange last written to the camera
    std::unique_ptr<IStereoDeviceLocator> m_pStereoLocator;
    std::unique_ptr<IStereoCameraControl> m_pStereoControl;
};
