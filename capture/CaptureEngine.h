#pragma once

#include "BitmapInfoHeader.h"
#include "CameraInUse.h"
#include "CaptureDeviceList.h"
#include "CaptureFormat.h"
#include "CaptureResult.h"
#include "DeviceCatalogue.h"
#include "FrameCopies.h"
#include "FrameGrabber.h"
#include "GstOwners.h"
#include "IStereoDeviceLocator.h"
#include "IZoomInOut.h"
#include "PictureModel.h"
#include "PipelineEvents.h"
#include "Recorder.h"
#include "ThresholdControl.h"
#include "UserSettings.h"
#include "VideoView.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCaptureSession;
class ICameraControls;
struct CStepResult;

// The one object through which the program talks to the camera. It builds the pipeline
// (camera -> "Turn" -> "ThresholdRGB24" -> "Zoom InOut" -> "Sample Grabber" -> video window
// for the preview; camera -> "Turn" -> "Splitter" -> "File Writer" and, otherwise unprocessed,
// "Sample Grabber" -> video window, microphone -> "File Writer" for a recording) and holds
// the units that do the rest: the device lists, the picture model and the video view that
// shows it, the recorder, the frame copies and the pipeline's events. It opens no dialogs:
// the windows do, with what it offers. Every operation runs on the UI thread. Results:
// negative for failures (CaptureResult), CaptureOk, or 1/0 for yes/no answers.
class CCaptureEngine
{
public:
    CCaptureEngine();
    ~CCaptureEngine();
    CCaptureEngine(const CCaptureEngine&) = delete;
    CCaptureEngine& operator=(const CCaptureEngine&) = delete;

    // Devices

    // Lists the cameras / microphones afresh; returns the count.
    int EnumVideoDevices() { return m_videoDevices.Enumerate(); }
    int EnumAudioDevices() { return m_audioDevices.Enumerate(); }
    // 1 with the names of device nIndex of the latest listing; 0 (names untouched) for an
    // index outside the lists.
    int GetVideoDeviceName(int nIndex, QString& strDisplayName, QString& strFriendlyName) const
    {
        return m_videoDevices.GetName(nIndex, strDisplayName, strFriendlyName) ? 1 : 0;
    }
    int GetAudioDeviceName(int nIndex, QString& strDisplayName, QString& strFriendlyName) const
    {
        return m_audioDevices.GetName(nIndex, strDisplayName, strFriendlyName) ? 1 : 0;
    }
    // Index of the first video device with exactly this display name, or -1.
    int FindVideoDevice(const QString& strDisplayName) const { return m_videoDevices.Find(strDisplayName); }
    // Index of the selected camera in the latest listing, or -1.
    int GetCurrentVideoDevice() const { return FindVideoDevice(m_camera.GetDisplayName()); }
    // 1 when a camera is selected.
    int HasVideoDevice() const { return m_camera.IsOpen() ? 1 : 0; }
    // The selected camera's name for users, and its stable identity; empty without one.
    const QString& GetCurrentCameraName() const { return m_camera.GetFriendlyName(); }
    const QString& GetCurrentCameraId() const { return m_camera.GetDisplayName(); }
    // Lists afresh and puts camera / microphone nIndex into the pipeline as "Video Capture" /
    // "Audio Capture"; needs CreatePipeline first. CaptureOk, CaptureFailed when there is no
    // such device, or the failure of adding it.
    [[nodiscard]] int SelectVideoDevice(int nIndex);
    [[nodiscard]] int SelectAudioDevice(int nIndex);
    // 1 when video device nIndex of the latest listing is a stereo camera. Asks the stereo
    // camera control component with an object of its own: nothing else changes.
    int IsStereoCamera(int nIndex);
    // Where the engine learns which cameras are stereo cameras; the stereo camera control
    // component's own locator unless set (tests set one of their own).
    void SetStereoDeviceLocator(std::unique_ptr<IStereoDeviceLocator> pLocator) { m_pStereoLocator = std::move(pLocator); }

    // Formats and controls of the selected camera

    // Capture format of the selected camera; nFrameTime in 100 ns units. 1, or 0 when no
    // camera is selected or its format is unknown. The format of a side-by-side stereo camera
    // is that of its 3D picture, one eye wide, here and in every format call below.
    int GetCaptureFormat(int& nWidth, int& nHeight, std::int32_t& nFrameTime) const;
    // Asks the camera for this size at the offered rate nearest the frame time; a size it
    // does not offer leaves the format as it was. Always 1.
    int SetCaptureFormat(int nWidth, int nHeight, std::int32_t nFrameTime);
    // Writes the current format back; the chain always hands BGR to the threshold stage.
    // Always 1.
    int ApplyRgb24Format();
    // The sizes and rates the camera offers; empty without a camera.
    std::vector<CCaptureFormat> GetOfferedFormats() const { return m_camera.GetOfferedFormats(); }
    // Restarts the preview at format when camera strCamera (a display name) is still the one
    // in use and format is not the current one: stop, set the format, rebuild the chain, place
    // it in the same host (keeping the mode) and run. The first step that failed, or none;
    // ECaptureStep::ChangeFormat when the camera was closed or changed meanwhile. bChanged
    // tells whether anything was done.
    CStepResult ApplyFormat(const CCaptureFormat& format, const QString& strCamera, bool& bChanged);
    // The selected camera's controls, every change kept for it in the user's settings; null
    // without a camera, or when it has none to reach.
    std::unique_ptr<ICameraControls> OpenKeptControls() const;

    // Preview

    // Creates the pipeline, its event listener and the video window.
    void CreatePipeline();
    // Builds the chain behind the selected camera. CaptureFailed when a stage cannot be
    // created, else the result of connecting the last stage.
    [[nodiscard]] int BuildPreview();
    // Makes pHost the video window's parent and places the video in it: nMode 0 fits with the
    // aspect ratio, 2 takes the native size on an odd screen column, -1 keeps the last mode.
    // CaptureFailed without a host, a video window or a known format.
    int PlaceVideoWindow(QWidget* pHost, int nMode);
    // Play, freeze (the window keeps the last frame) and stop; CaptureNoObject without a
    // pipeline. Stop first finishes a recording: its file is complete when Stop returns.
    int Run();
    int Pause();
    int Stop();
    // Hides or shows the video window; 0 without one.
    int SetVideoHidden(bool bHidden) { return m_view.SetHidden(bHidden); }
    // pWindow receives GraphNotifyMessage whenever events are queued.
    int SetEventWindow(QObject* pWindow) { return m_events.SetEventWindow(pWindow); }
    int ClearEventWindow();
    // Drains the event queue; sends DeviceLostMessage to pWindow, and waits for it to be
    // handled, once when the camera was removed. The receiver may call ReleasePipeline. Every
    // other error (caps that do not fit, a failing element) goes to onFailure with its text,
    // except the file writer's, which end the recording (SetWriterFailedHandler).
    // CaptureNoObject without a pipeline.
    int HandlePipelineEvents(QObject* pWindow, const std::function<void(const QString&)>& onFailure = {});
    // Finishes a recording, then takes the chains behind the camera and the microphone out of
    // the pipeline; the microphone rests until a recording connects it again. Returns 0.
    int RemoveCaptureChains();
    // Finishes a recording, tears the pipeline down and forgets the devices; the picture
    // model keeps its state for the next pipeline. Returns 1.
    int ReleasePipeline();

    // The picture

    // How the picture is shown: zoom, contrast, colour pair, reading guide, view and turn.
    // The engine applies every change to the stages and the video window.
    CPictureModel& GetPicture() { return m_picture; }
    const CPictureModel& GetPicture() const { return m_picture; }
    // What the live picture shows: the zoom factor and the point it is centred on (a
    // recording's picture is not magnified).
    CZoomView GetView() const { return m_view.GetShownView(); }
    // Marks the word being read aloud, given as shares of the frame's width and height (empty
    // clears the mark); a magnified view moves to show it when it lies outside.
    void SetSpokenWord(const QRectF& box) { m_view.SetSpokenWord(box); }
    // Where the picture's settings are kept for the user: the picture model's now, and each
    // camera's own turn and kept control values when it is selected. Null keeps nothing, and
    // the turn then stays as it is from camera to camera.
    void SetUserSettings(std::shared_ptr<CUserSettings> pSettings);

    // Frames and snapshots: copies of the newest frame as the picture shows it.
    CFrameCopies& GetFrames() { return m_frames; }
    const CFrameCopies& GetFrames() const { return m_frames; }
    // Format of the frames the grabber is connected for; outputs untouched on failure.
    int GetFrameFormat(int& nWidth, int& nHeight, BitmapInfoHeader& header) const;

    // Recording

    // Keeps the path of the next recording; its file is this path followed by ".wmv".
    void SetRecordBaseName(const QString& strPath) { m_recorder.SetBaseName(strPath); }
    // Builds the recording chain in place of the removed preview chain: the camera's frames go
    // unprocessed to the file writer and to the grabber and video window, the bound
    // microphone's sound to the file writer. CaptureFailed when the grabber cannot be created;
    // the writer's failure (CaptureNoWriter when the file cannot be created there); else the
    // result of connecting the picture.
    [[nodiscard]] int BuildRecording();
    // The recording's writer, its end and its failure.
    CRecorder& GetRecorder() { return m_recorder; }
    const CRecorder& GetRecorder() const { return m_recorder; }

    // The camera's sequences (switching camera, recording, freezing) and the state they keep.
    CCaptureSession& GetSession();
    // The widget the video window was placed in last; null before.
    QWidget* GetVideoOwner() const { return m_view.GetOwner(); }

    // For the program's windows and tests: the pipeline and the video window (may be null).
    GstElement* GetPipeline() const { return m_pPipeline.get(); }
    CVideoWindow* GetVideoWindow() const { return m_view.GetWindow(); }

private:
    int AddToPipeline(GstElement* pElement);
    void TakeOutOfPipeline(CGstElementPtr& pElement);
    GstElement* AddCameraOutput();
    GstElement* AddStereoStage(GstElement* pCameraOutput);
    bool IsStereoCameraName(const QString& strDisplayName);
    // Takes the camera and the chain behind it out of the pipeline.
    void TakeCameraOut();
    void ConnectCameraTo(GstElement* pTarget);
    // The turn stage behind pInput (a converter for what it cannot take, and the turn);
    // pInput when it cannot be added.
    GstElement* AddTurnStage(GstElement* pInput);
    // The size the picture is shown at: the camera's format, sides swapped by a quarter turn.
    int GetPictureSize(int& nWidth, int& nHeight) const;
    // The turn and control values kept for the camera just selected.
    void RestoreCamera();
    CStepResult RestartPreview(const CCaptureFormat& format);
    bool AddGrabber();
    void ParkAudioCapture(bool bParked);
    void PlayIfPaused();
    int SetState(GstState state);
    // The grabber's newest frame with the view and colours the picture shows it in.
    CPendingFrame NewestFrame() const;
    // The picture model's state to the stages.
    void ApplyContrast();
    void ApplyZoom();
    void ApplyTurn();
    bool MayTurn(const CCameraTurn& turn) const;

    CPictureModel m_picture;
    CVideoView m_view{m_picture};
    CCaptureDeviceList m_videoDevices{CDeviceCatalogue::VideoClass};
    CCaptureDeviceList m_audioDevices{CDeviceCatalogue::AudioClass};
    std::shared_ptr<CUserSettings> m_pUserSettings;
    CGstElementPtr m_pPipeline;
    CGstElementPtr m_pMediaControl;                     // play control: the pipeline's states
    CPipelineEvents m_events;
    std::unique_ptr<CFrameGrabber> m_pGrabber;          // grabber control and its appsink
    CCameraInUse m_camera;
    CGstElementPtr m_pAudioCapture;
    CGstElementPtr m_pZoomFilter;
    CGstElementPtr m_pThresholdFilter;
    CGstElementPtr m_pTurnFilter;                       // the turn stage of the chain that runs
    CCameraTurn m_stageTurn;                            // what the turn stage was last set to
    std::unique_ptr<IZoomInOut> m_pZoomControl;
    std::unique_ptr<IThresholdControl> m_pThresholdControl;
    CGstObjectPtr<GstDevice> m_pAudioDevice;
    std::unique_ptr<IStereoDeviceLocator> m_pStereoLocator;
    QObject m_notifier;                                 // UI-thread target of the streaming threads
    CRecorder m_recorder{[this] { PlayIfPaused(); }};
    CFrameCopies m_frames{[this] { return NewestFrame(); }};
    std::unique_ptr<CCaptureSession> m_pSession;
};
