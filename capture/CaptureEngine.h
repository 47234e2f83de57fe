#pragma once

#include "AsfWriter.h"
#include "BitmapInfoHeader.h"
#include "CaptureResult.h"
#include "ColourPair.h"
#include "FinishedFrame.h"
#include "ReadingGuide.h"
#include "FrameGrabber.h"
#include "GraphEventQueue.h"
#include "GstOwners.h"
#include "IStereoDeviceLocator.h"
#include "IZoomInOut.h"
#include "SnapshotWriter.h"
#include "ThresholdControl.h"
#include "UserSettings.h"
#include "VideoWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class CCaptureSession;
class CDibImage;
class ICameraControls;
struct CCaptureFormat;
struct CSaveError;
struct CStepResult;

// A copy of the newest frame as a DIB block: 24-bit BGR rows padded to 4 bytes, bottom row
// first. Empty (no bytes) when there is none.
struct CFrameBlock
{
    std::unique_ptr<unsigned char[]> pBytes;
    long nSize = 0;

    explicit operator bool() const { return pBytes != nullptr; }
};

// The one object through which the program talks to the camera: the device catalogue, the
// preview pipeline (camera -> "Turn" -> "ThresholdRGB24" -> "Zoom InOut" -> "Sample Grabber" ->
// video window), snapshots and recordings (camera -> "Turn" -> "Splitter" -> "File Writer" and,
// otherwise unprocessed, "Sample Grabber" -> video window; microphone -> "File Writer"). Every
// operation runs on the UI thread. Results: negative for failures (CaptureResult), 1/0 for yes/no answers.
class CCaptureEngine
{
public:
    CCaptureEngine();
    ~CCaptureEngine();
    CCaptureEngine(const CCaptureEngine&) = delete;
    CCaptureEngine& operator=(const CCaptureEngine&) = delete;

    // Device catalogue

    // Lists the cameras / microphones into the name lists; returns and keeps the count.
    int EnumVideoDevices();
    int EnumAudioDevices();
    // 1 with the names of device nIndex of the latest enumeration; 0 (names untouched) for an
    // index outside the lists.
    int GetVideoDeviceName(int nIndex, QString& strDisplayName, QString& strFriendlyName) const;
    int GetAudioDeviceName(int nIndex, QString& strDisplayName, QString& strFriendlyName) const;
    // Index of the first video device with exactly this display name, or -1.
    int FindVideoDevice(const QString& strDisplayName) const;
    // Index of the selected camera in the latest enumeration, or -1.
    int GetCurrentVideoDevice() const;
    // 1 when a camera is selected.
    int HasVideoDevice() const;
    // Enumerates afresh and puts camera / microphone nIndex into the pipeline as "Video
    // Capture" / "Audio Capture"; needs CreateGraph first. CaptureOk, -1 when there is no such
    // device, or the failure of adding it.
    int SelectVideoDevice(int nIndex);
    int SelectAudioDevice(int nIndex);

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
    // The camera dialogs open over pOwner through the registered ICameraDialogs and these
    // calls return at once, CaptureFailed when no dialogs are registered.

    // Dialog of the camera's controls at (30, 30) in pOwner; changes apply at once.
    // -1 without a camera, CaptureNoControls when it has none, else CaptureOk.
    int ShowDevicePropertyPages(QWidget* pOwner);
    // Dialog of the sizes and rates the camera offers; OK applies the chosen one while that
    // camera is still in use. CaptureNoControls when there is no camera or it offers none,
    // else CaptureOk.
    int ShowFormatPropertyPages(QWidget* pOwner);
    // Lets the user choose a format while the picture runs on. Only when the user accepts a
    // format other than the current one are the preview stopped, the format set and the
    // preview rebuilt, placed in the same host (keeping the mode) and run; onRestarted then
    // gets the first step that failed, or none. A format accepted after the camera was closed
    // or changed is not applied: onRestarted gets ECaptureStep::ChangeFormat. Cancel changes
    // nothing and calls nothing.
    // CaptureNoObject without a pipeline, CaptureNoControls without a camera or formats,
    // else CaptureOk.
    int ReconfigureFormat(QWidget* pOwner, std::function<void(const CStepResult&)> onRestarted = {});

    // Preview

    // Creates the pipeline, its event queue, its play control and the video window.
    void CreateGraph();
    // Builds the chain behind the selected camera. -1 when a stage cannot be created, else
    // the result of connecting the last stage.
    int BuildPreview();
    // Makes pHost the video window's parent and places the video in it: nMode 0 fits with the
    // aspect ratio, 2 takes the native size on an odd screen column, -1 keeps the last mode.
    // -1 without a host, a video window or a known format.
    int PlaceVideoWindow(QWidget* pHost, int nMode);
    // Play, freeze (the window keeps the last frame) and stop; CaptureNoObject without a
    // pipeline. Stop first finishes a recording: its file is complete when Stop returns.
    int Run();
    int Pause();
    int Stop();
    // Hides or shows the video window; 0 without one.
    int SetVideoHidden(bool bHidden);
    // pWindow receives GraphNotifyMessage whenever events are queued.
    int SetEventWindow(QObject* pWindow);
    int ClearEventWindow();
    // Drains the event queue; sends DeviceLostMessage to pWindow, and waits for it to be
    // handled, once when the camera was removed. The receiver may call ReleaseGraph. Every
    // other error (caps that do not fit, a failing element) goes to onFailure with its text,
    // except the file writer's, which end the recording (SetWriterFailedHandler).
    // CaptureNoObject without a pipeline.
    int HandleGraphEvents(QObject* pWindow, const std::function<void(const QString&)>& onFailure = {});
    // Takes every element downstream of pFilter out of the pipeline.
    void RemoveDownstream(GstElement* pFilter);
    // Finishes a recording, then RemoveDownstream of the camera and of the microphone, which
    // rests until a recording connects it again. Returns 0.
    int RemoveCaptureChains();
    // Finishes a recording, tears the pipeline down and forgets the devices; the threshold
    // stage and both controls stay until the next BuildPreview. Returns 1.
    int ReleaseGraph();

    // Zoom through the "Zoom InOut" stage: steps of 0.25 between 1.0 and 8.0.
    int ZoomIn();
    int ZoomOut();
    double GetZoom();
    int ResetZoom();
    int SetContrastZoom();
    // Moves the magnified view over the picture by dViewsX, dViewsY times its own width and
    // height, as far as the picture goes; false when it did not move (at zoom 1, or at the
    // edge). CentreView brings it back to the middle.
    bool PanBy(double dViewsX, double dViewsY);
    bool CentreView();
    // What the live picture shows: the zoom factor and the point it is centred on.
    CZoomView GetView() const;
    // The colours black and white are shown and saved in: one of ColourPairs(); 0, black on
    // white, at first.
    void SetColourPair(std::size_t nPair);
    std::size_t GetColourPair() const { return m_nColourPair; }
    // The reading line and strip over the live picture, in the colour pair's colours.
    void SetReadingGuide(const CReadingGuide& guide);
    const CReadingGuide& GetReadingGuide() const { return m_guide; }
    // The newest frame whole, as the threshold stage draws it in black and white, whatever the
    // zoom and the colour pair: the page to read aloud. Null before the first frame.
    QImage CopyPageForReading() const;
    // Marks the word being read aloud, given as shares of the frame's width and height (empty
    // clears the mark); a magnified view moves to show it when it lies outside.
    void SetSpokenWord(const QRectF& box);
    // How the camera's picture is turned and mirrored, on screen, in snapshots and in
    // recordings alike; kept for the camera in use (SetUserSettings), which gets it back when
    // it is selected again. False, and nothing changed, for a turn that would change the picture's sides
    // while a recording runs: the file's frame size is fixed.
    bool SetTurn(const CCameraTurn& turn);
    const CCameraTurn& GetTurn() const { return m_turn; }
    // Where the picture's settings are kept for the user: the colour pair, the reading guide
    // and the view's centre are taken from them now; from then on every change is kept, and
    // each camera gets its own turn and its own kept control values when it is selected. Null
    // keeps nothing, and the turn then stays as it is from camera to camera.
    void SetUserSettings(std::shared_ptr<CUserSettings> pSettings);
    // Threshold stage: mode 0 none, 1 black-and-white, 2 grey; 1 when passed on.
    int SetThresholdMode(int nMode);
    int SetThresholdInvert(int nInvert);

    // Snapshot

    // A copy of the newest frame the preview showed, as a DIB block; empty before the first.
    CFrameBlock CopyCurrentFrame() const;
    // Format of the frames the grabber is connected for; outputs untouched on failure.
    int GetFrameFormat(int& nWidth, int& nHeight, BitmapInfoHeader& header) const;
    // Fills pImage with the newest frame at 300 dpi, top row first. 1/0.
    int GrabFrame(CDibImage* pImage) const;
    // Saves the newest frame as a 300 dpi JPEG. 1 when the file was written; 0 when not (no
    // frame yet, or the file could not be written), with the reason in pError when given.
    int SaveSnapshot(const QString& strPath, CSaveError* pError = nullptr) const;
    // The same without waiting: takes the newest frame now and has it saved on a worker
    // thread, after the snapshots asked for before. onSaved(bSaved, error) runs on the UI
    // thread once the file is written or not; a file still being written when the engine goes
    // is finished, unreported.
    void SaveSnapshotLater(const QString& strPath, CSnapshotWriter::Saved onSaved);

    // Recording

    // Keeps the path of the next recording; its file is this path followed by ".wmv", whatever
    // the path ends with. Returns 1.
    int SetRecordBaseName(const QString& strPath);
    // Builds the recording chain in place of the removed preview chain: the camera's frames go
    // unprocessed to the file writer and to the grabber and video window, the bound
    // microphone's sound to the file writer. -1 when the grabber cannot be created; the
    // writer's failure (CaptureNoWriter when the file cannot be created there); else the
    // result of connecting the picture.
    int BuildRecording();
    // Fits the writer's streams: video at the size and rate at nBitRate bits per second with a
    // five-second buffer window; sound when nAudio is 1. CaptureNoWriter without a writer.
    int ConfigureAsfWriter(CAsfWriter* pWriter, int nWidth, int nHeight, int nFramesPerSecond, int nBitRate,
                           int nAudio);
    // 1 while a recording's file is open (also while its end is on its way).
    int IsRecording() const;
    // Ends the recording without waiting: its end is sent into the file writer and the
    // picture plays on. onFinished(bOk, false) runs on the UI thread once the file is
    // complete, or after five seconds with what arrived until then; bOk when the file got its
    // name. Should the pipeline be stopped or torn down first, the file is finished there and
    // onFinished(bOk, true) runs at once. CaptureNoWriter (and no call) without a running
    // recording.
    int EndRecording(std::function<void(bool bOk, bool bTornDown)> onFinished);
    // Why the last recording could not start or failed; empty when it did not.
    QString GetRecordingFailure() const { return m_strRecordFailure; }
    // Called on the UI thread when the file writer fails while it records (a full disk).
    void SetWriterFailedHandler(std::function<void()> onFailed) { m_onWriterFailed = std::move(onFailed); }

    // 1 when video device nIndex of the latest enumeration is a stereo camera. Asks the
    // stereo camera control component with an object of its own: nothing else changes.
    int IsStereoCamera(int nIndex);

    // The camera's sequences (switching camera, recording, freezing) and the state they keep.
    CCaptureSession& GetSession();
    // The widget the video window was placed in last; null before.
    QWidget* GetVideoOwner() const { return m_pVideoOwner; }

    // Where the engine learns which cameras are stereo cameras; the stereo camera control
    // component's own locator unless set (tests set one of their own).
    void SetStereoDeviceLocator(std::unique_ptr<IStereoDeviceLocator> pLocator);

    // For the program's windows and tests: the pipeline and the video window (may be null).
    GstElement* GetGraph() const { return m_pGraph.get(); }
    CVideoWindow* GetVideoWindow() const { return m_pVideoWindow.data(); }

private:
    struct CDeviceLists
    {
        QStringList displayNames;
        QStringList friendlyNames;
    };

    static int Enumerate(const char* deviceClass, CDeviceLists& lists);
    static int BindDevice(const char* deviceClass, int nIndex, int nCount, const CDeviceLists& lists,
                          CGstObjectPtr<GstDevice>& pMoniker);
    static int GetDeviceName(const CDeviceLists& lists, int nIndex, QString& strDisplayName,
                             QString& strFriendlyName);
    int AddToGraph(GstElement* pElement);
    void TakeOutOfGraph(CGstElementPtr& pElement);
    GstElement* AddCameraOutput();
    GstElement* AddStereoStage(GstElement* pCameraOutput);
    bool NeedsStereoStage();
    int EyeWidthDivisor() const { return m_bStereoStage ? 2 : 1; }
    void ConnectCameraTo(GstElement* pTarget);
    // The turn stage behind pInput (a converter for what it cannot take, and the flip);
    // pInput when it cannot be added.
    GstElement* AddTurnStage(GstElement* pInput);
    // The size the picture is shown at: the camera's format, sides swapped by a quarter turn.
    int GetPictureSize(int& nWidth, int& nHeight) const;
    // The selected camera's source element; null without one.
    CGstElementPtr CameraSource() const;
    // The selected camera's controls, null when it has none to reach.
    std::unique_ptr<ICameraControls> OpenControls() const;
    // The turn and control values kept for the camera just selected.
    void RestoreCamera();
    // The view's centre to the user's settings.
    void KeepViewCentre();
    int OfferFormats(QWidget* pOwner, std::function<void(const CCaptureFormat&)> onChosen);
    CStepResult RestartPreview(const CCaptureFormat& format);
    bool AddGrabber();
    void ParkAudioCapture(bool bParked);
    void FinishRecording();
    void PlayIfPaused();
    void OnWriterSettled();
    void CompleteRecording();
    bool IsWriterError(GstMessage* pMessage) const;
    int SetState(GstState state);
    bool IsDeviceLost(GstMessage* pMessage);
    void RequestGraphNotify();
    void RepaintVideo();
    void ReleaseVideoWindow();
    // The grabber's newest frame with the zoom the picture shows it at.
    CPendingFrame NewestFrame() const;
    double DisplayZoom() const;
    // A new video window, whose drags move the view.
    void CreateVideoWindow();
    // Hands the view the picture is shown at to the video window.
    void ShowView();
    // Makes view what is shown; false when that is what was shown already.
    bool ShowViewIfChanged(const CZoomView& view);
    // Hands the spoken word's mark, in the reading line's colours, to the video window.
    void ShowSpokenWord();

    double m_dZoom = 1.0;
    CZoomView m_view;    // the centre asked for; the factor is the zoom stage's
    std::size_t m_nColourPair = 0;
    CReadingGuide m_guide;
    QRectF m_spokenWord;
    CCameraTurn m_turn;
    std::shared_ptr<CUserSettings> m_pUserSettings;
    QString m_strRecordBasePath;                        // recordings: base path of the next file
    QPointer<QWidget> m_pVideoOwner;
    CGstElementPtr m_pGraph;                            // the pipeline
    QPointer<CVideoWindow> m_pVideoWindow;              // owned; a host may delete it with itself
    CGstElementPtr m_pMediaControl;                     // play control: the pipeline's states
    std::unique_ptr<CGraphEventQueue> m_pMediaEvents;
    std::unique_ptr<CFrameGrabber> m_pGrabber;          // grabber control and its appsink
    CGstElementPtr m_pVideoCapture;                     // bin: camera source + format filter
    CGstElementPtr m_pCaptureFormat;                    // the format filter inside it
    std::unique_ptr<CAsfWriter> m_pFileWriter;          // recordings: the file writer
    CGstElementPtr m_pAudioCapture;
    CGstElementPtr m_pZoomFilter;
    CGstElementPtr m_pThresholdFilter;
    CGstElementPtr m_pTurnFilter;                       // the flip of the chain that runs
    std::unique_ptr<IZoomInOut> m_pZoomControl;
    std::unique_ptr<IThresholdControl> m_pThresholdControl;
    int m_nVideoCount = 0;
    int m_nAudioCount = 0;
    QString m_strCurrentFriendlyName;
    QString m_strCurrentDisplayName;
    int m_nAudioIndex = -1;
    CGstObjectPtr<GstDevice> m_pVideoMoniker;
    CDeviceLists m_videoDevices;
    CGstObjectPtr<GstDevice> m_pAudioMoniker;
    CDeviceLists m_audioDevices;
    int m_nPlacementMode = 0;
    std::unique_ptr<IStereoDeviceLocator> m_pStereoLocator;
    bool m_bStereoStage = false;                        // the camera's frames go through a stereo stage

    bool m_bVideoHidden = false;                        // hidden by SetVideoHidden
    bool m_bWindowZooms = false;                        // the zoom stage leaves its factor to the video window
    bool m_bDeviceLostSent = false;                     // for the camera now in the pipeline
    QPointer<QObject> m_pEventWindow;
    QObject m_notifier;                                 // UI-thread target of streaming threads and dialogs
    QString m_strRecordFailure;
    std::function<void(bool, bool)> m_onRecordingFinished;    // set while a recording's end is on its way
    std::function<void()> m_onWriterFailed;
    QTimer m_finishTimer;                               // forces the file closed when its end is late
    std::unique_ptr<CCaptureSession> m_pSession;
    CSnapshotWriter m_snapshotWriter;
};
