#include "CaptureEngine.h"

#include "CameraControls.h"
#include "CaptureNotice.h"
#include "CaptureSession.h"
#include "KeptCameraControls.h"
#include "PictureTurn.h"
#include "PipelineStages.h"
#include "StereoCameraComponent.h"
#include "StereoStage.h"
#include "ThresholdControlContract.h"
#include "TurnElement.h"
#include "UserNotice.h"
#include "VideoPlacement.h"
#include "VideoWindow.h"
#include "ZoomInOutControl.h"
#include "ZoomInOutElement.h"

#include <QCoreApplication>

#include <utility>

namespace
{
constexpr const char* AudioCaptureName = "Audio Capture";
constexpr const char* ThresholdName = "ThresholdRGB24";
constexpr const char* ZoomName = "Zoom InOut";
constexpr const char* DecoderName = "Decoder";
constexpr const char* ConverterName = "Converter";
constexpr const char* SplitterName = "Splitter";
constexpr const char* PreviewQueueName = "Preview Queue";
constexpr const char* StereoConverterName = "Stereo Converter";
constexpr const char* StereoStageName = "Stereo Stage";
constexpr const char* TurnConverterName = "Turn Converter";
constexpr const char* TurnName = "Turn";

// The picture beside a recording shows the newest frame: older ones make room.
constexpr guint PreviewQueueFrames = 2;
constexpr int LeakOldest = 2;                      // the queue's "leaky" value "downstream"
}

CCaptureEngine::CCaptureEngine()
{
    m_picture.SetTurnGuard([this](const CCameraTurn& turn) { return MayTurn(turn); });
    QObject::connect(&m_picture, &CPictureModel::ZoomChanged, &m_notifier, [this] { ApplyZoom(); });
    QObject::connect(&m_picture, &CPictureModel::ContrastChanged, &m_notifier, [this] { ApplyContrast(); });
    QObject::connect(&m_picture, &CPictureModel::TurnChanged, &m_notifier, [this] { ApplyTurn(); });
}

CCaptureEngine::~CCaptureEngine()
{
    // Nobody is left to hear how a recording ended.
    m_recorder.ForgetListeners();
    m_pSession.reset();
    ReleasePipeline();
}

CCaptureSession& CCaptureEngine::GetSession()
{
    if (!m_pSession)
        m_pSession = std::make_unique<CCaptureSession>(*this);
    return *m_pSession;
}

// ---- Devices ---------------------------------------------------------------------------

int CCaptureEngine::AddToPipeline(GstElement* pElement)
{
    return AddToBin(m_pPipeline.get(), pElement);
}

void CCaptureEngine::TakeOutOfPipeline(CGstElementPtr& pElement)
{
    TakeOutOfBin(m_pPipeline.get(), pElement);
}

int CCaptureEngine::SelectVideoDevice(int nIndex)
{
    if (EnumVideoDevices() <= 0)
        return CaptureFailed;
    m_recorder.Finish();
    TakeCameraOut();
    QString strDisplayName;
    QString strFriendlyName;
    m_videoDevices.GetName(nIndex, strDisplayName, strFriendlyName);
    if (!m_camera.Open(m_videoDevices.Bind(nIndex), strDisplayName, strFriendlyName))
        return CaptureFailed;
    const int nResult = AddToPipeline(m_camera.GetBin());
    if (nResult != CaptureOk)
    {
        m_camera.Close();
        return nResult;
    }
    m_events.CameraChanged();
    // A side-by-side stereo camera needs a stereo stage behind it, unless its element brings one.
    m_camera.SetStereo(IsStereoCameraName(m_camera.GetDisplayName()) && !HoldsStereoStage(m_camera.GetBin()));
    ApplyRgb24Format();
    RestoreCamera();
    return nResult;
}

void CCaptureEngine::TakeCameraOut()
{
    RemoveDownstream(m_camera.GetBin());
    if (GstElement* pBin = m_camera.GetBin())
    {
        CGstElementPtr pShared = ShareGstObject(pBin);
        TakeOutOfPipeline(pShared);
    }
    m_camera.Close();
}

bool CCaptureEngine::IsStereoCameraName(const QString& strDisplayName)
{
    if (!m_pStereoLocator)
        m_pStereoLocator = CreateStereoDeviceLocator();
    return m_pStereoLocator && IsStereoCameraPath(*m_pStereoLocator, strDisplayName.toStdString());
}

int CCaptureEngine::IsStereoCamera(int nIndex)
{
    QString strDisplayName;
    QString strFriendlyName;
    return GetVideoDeviceName(nIndex, strDisplayName, strFriendlyName) && IsStereoCameraName(strDisplayName) ? 1 : 0;
}

int CCaptureEngine::SelectAudioDevice(int nIndex)
{
    if (EnumAudioDevices() <= 0)
        return CaptureFailed;
    TakeOutOfPipeline(m_pAudioCapture);
    m_pAudioDevice = m_audioDevices.Bind(nIndex);
    if (!m_pAudioDevice)
        return CaptureFailed;
    m_pAudioCapture = OwnGstObject(gst_device_create_element(m_pAudioDevice.get(), AudioCaptureName));
    const int nResult = AddToPipeline(m_pAudioCapture.get());
    if (nResult != CaptureOk)
    {
        m_pAudioCapture.reset();
        return nResult;
    }
    ParkAudioCapture(true);
    return nResult;
}

int CCaptureEngine::GetCaptureFormat(int& nWidth, int& nHeight, std::int32_t& nFrameTime) const
{
    CCaptureFormat format;
    if (!m_camera.GetFormat(format))
        return 0;
    nWidth = format.nWidth;
    nHeight = format.nHeight;
    nFrameTime = format.nFrameTime;
    return 1;
}

int CCaptureEngine::SetCaptureFormat(int nWidth, int nHeight, std::int32_t nFrameTime)
{
    m_camera.SetFormat(nWidth, nHeight, nFrameTime);
    return 1;
}

int CCaptureEngine::ApplyRgb24Format()
{
    CCaptureFormat format;
    m_camera.GetFormat(format);
    m_camera.SetFormat(format.nWidth, format.nHeight, format.nFrameTime);
    return 1;
}

CStepResult CCaptureEngine::ApplyFormat(const CCaptureFormat& format, const QString& strCamera, bool& bChanged)
{
    bChanged = false;
    // The user may have taken a while: the camera may have been closed or changed meanwhile,
    // and its format is not one for another camera.
    if (!m_pPipeline || !m_camera.IsOpen() || m_camera.GetDisplayName() != strCamera)
        return {ECaptureStep::ChangeFormat, CaptureNoObject,
                QCoreApplication::translate("Talwick", "the camera was closed or changed while its formats were shown")};
    CCaptureFormat current;
    GetCaptureFormat(current.nWidth, current.nHeight, current.nFrameTime);
    if (format.IsSameSizeAndRate(current))
        return {};
    bChanged = true;
    return RestartPreview(format);
}

void CCaptureEngine::RestoreCamera()
{
    // Without the user's settings the turn stays as it is.
    if (!m_pUserSettings)
        return;
    m_picture.SetTurn(m_pUserSettings->GetTurn(m_camera.GetDisplayName()));
    const std::map<QString, int> kept = m_pUserSettings->GetCameraControls(m_camera.GetDisplayName());
    const std::unique_ptr<ICameraControls> pControls = kept.empty() ? nullptr : m_camera.OpenControls();
    if (!pControls)
        return;
    const QStringList refused = ApplyKeptControls(*pControls, kept);
    if (!refused.isEmpty())
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "The camera %1 did not take back its settings: %2")
                                       .arg(m_camera.GetFriendlyName(), refused.join(QStringLiteral(", "))));
}

std::unique_ptr<ICameraControls> CCaptureEngine::OpenKeptControls() const
{
    std::unique_ptr<ICameraControls> pControls = m_camera.OpenControls();
    if (pControls && m_pUserSettings)
        pControls = std::make_unique<CKeptCameraControls>(std::move(pControls), m_pUserSettings, m_camera.GetDisplayName());
    return pControls;
}

CStepResult CCaptureEngine::RestartPreview(const CCaptureFormat& format)
{
    Stop();
    m_pMediaControl.reset();
    m_pGrabber.reset();
    RemoveDownstream(m_camera.GetBin());
    SetCaptureFormat(format.nWidth, format.nHeight, format.nFrameTime);
    m_view.Create();
    m_pMediaControl.reset(static_cast<GstElement*>(gst_object_ref(m_pPipeline.get())));
    int nResult = BuildPreview();
    if (nResult < 0)
        return {ECaptureStep::BuildPreview, nResult, {}};
    // A picture that was never placed waits for its host, as after BuildPreview.
    nResult = m_view.GetOwner() ? PlaceVideoWindow(m_view.GetOwner(), CVideoPlacement::KeepMode) : CaptureOk;
    if (nResult < 0)
        return {ECaptureStep::PlaceVideo, nResult, {}};
    nResult = Run();
    if (nResult < 0)
        return {ECaptureStep::Run, nResult, {}};
    return {};
}

// ---- Preview ---------------------------------------------------------------------------

void CCaptureEngine::CreatePipeline()
{
    LoadProgramPlugins();
    m_recorder.Finish();
    if (m_pPipeline)
        gst_element_set_state(m_pPipeline.get(), GST_STATE_NULL);
    m_events.Listen(nullptr);
    m_pPipeline = OwnGstObject(gst_pipeline_new("graph"));
    if (!m_pPipeline)
        return;
    m_view.Create();
    m_pMediaControl.reset(static_cast<GstElement*>(gst_object_ref(m_pPipeline.get())));
    m_events.Listen(m_pPipeline.get());
}

// The camera's frames as raw video: the camera itself, or a JPEG decoder behind it when the
// camera sends compressed frames; a side-by-side stereo camera's 3D picture from the stereo
// stage behind those. Null without a camera.
GstElement* CCaptureEngine::AddCameraOutput()
{
    GstElement* pOutput = m_camera.GetBin();
    if (!pOutput)
        return nullptr;
    CCaptureFormat format;
    if (m_camera.GetFormat(format) && format.bCompressed)
    {
        const CGstElementPtr pDecoder = MakeElement("jpegdec", DecoderName);
        if (pDecoder && AddToPipeline(pDecoder.get()) == CaptureOk)
        {
            gst_element_link(pOutput, pDecoder.get());
            pOutput = pDecoder.get();    // the pipeline holds it
        }
    }
    return m_camera.IsStereo() ? AddStereoStage(pOutput) : pOutput;
}

// The stage takes BGR; without it the chain goes on with the side-by-side frames.
GstElement* CCaptureEngine::AddStereoStage(GstElement* pCameraOutput)
{
    CGstElementPtr pConverter = MakeElement("videoconvert", StereoConverterName);
    CGstElementPtr pStage = MakeStereoStage(m_camera.GetDisplayName().toStdString(), StereoStageName);
    if (!AddConvertedStage(m_pPipeline.get(), pCameraOutput, pConverter, pStage))
        return pCameraOutput;
    return pStage.get();    // the pipeline holds it
}

void CCaptureEngine::ConnectCameraTo(GstElement* pTarget)
{
    // The chain hands BGR to the threshold stage whatever the camera sends.
    std::vector<GstElement*> chain{AddTurnStage(AddCameraOutput())};
    const CGstElementPtr pConverter = MakeElement("videoconvert", ConverterName);
    if (pConverter && AddToPipeline(pConverter.get()) == CaptureOk)
        chain.push_back(pConverter.get());
    chain.push_back(pTarget);
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        gst_element_link(chain[i], chain[i + 1]);
}

GstElement* CCaptureEngine::AddTurnStage(GstElement* pInput)
{
    m_pTurnFilter.reset();
    if (!pInput)
        return pInput;
    CGstElementPtr pConverter = MakeElement("videoconvert", TurnConverterName);
    CGstElementPtr pTurn = MakeElement(kTurnFactoryName, TurnName);
    if (!AddConvertedStage(m_pPipeline.get(), pInput, pConverter, pTurn))
    {
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "The picture cannot be turned: the turn stage did not fit the camera"));
        return pInput;
    }
    m_stageTurn = m_picture.GetTurn();
    g_object_set(pTurn.get(), "video-direction", TurnDirection(m_stageTurn), nullptr);
    m_pTurnFilter = std::move(pTurn);
    return m_pTurnFilter.get();
}

int CCaptureEngine::GetPictureSize(int& nWidth, int& nHeight) const
{
    std::int32_t nFrameTime = 0;
    if (!GetCaptureFormat(nWidth, nHeight, nFrameTime))
        return 0;
    if (TurnSwapsSides(m_picture.GetTurn()))
        std::swap(nWidth, nHeight);
    return 1;
}

bool CCaptureEngine::MayTurn(const CCameraTurn& turn) const
{
    // The file's frame size is fixed while a recording runs.
    return TurnSwapsSides(turn) == TurnSwapsSides(m_picture.GetTurn()) || !m_recorder.IsRecording();
}

void CCaptureEngine::ApplyTurn()
{
    const CCameraTurn& turn = m_picture.GetTurn();
    const bool bNewSize = TurnSwapsSides(turn) != TurnSwapsSides(m_stageTurn);
    m_stageTurn = turn;
    GstState state = GST_STATE_NULL;
    // The threshold stage takes frames of another size only after a stop: the chain stops
    // for the new size and goes on as it was, the camera staying open.
    const bool bRestart = bNewSize && m_pTurnFilter && m_pMediaControl
                          && gst_element_get_state(m_pMediaControl.get(), &state, nullptr, 0) != GST_STATE_CHANGE_FAILURE
                          && state > GST_STATE_READY;
    if (bRestart)
        gst_element_set_state(m_pMediaControl.get(), GST_STATE_READY);
    if (m_pTurnFilter)
        g_object_set(m_pTurnFilter.get(), "video-direction", TurnDirection(turn), nullptr);
    if (bRestart)
        gst_element_set_state(m_pMediaControl.get(), state);
    if (m_pUserSettings && HasVideoDevice())
        m_pUserSettings->SetTurn(m_camera.GetDisplayName(), turn);
    QWidget* pOwner = m_view.GetOwner();
    if (pOwner && m_view.GetWindow() && m_view.GetWindow()->parentWidget() == pOwner)
        PlaceVideoWindow(pOwner, CVideoPlacement::KeepMode);
}

// A new "Sample Grabber" in the pipeline, painted by the video window. Like a new renderer,
// the window shows itself again when it is placed.
bool CCaptureEngine::AddGrabber()
{
    // One that no chain reached (a recording that could not start) would hold the name.
    if (m_pGrabber)
    {
        CGstElementPtr pPrevious = ShareGstObject(m_pGrabber->GetElement());
        TakeOutOfPipeline(pPrevious);
    }
    m_pGrabber = std::make_unique<CFrameGrabber>([this] {
        QMetaObject::invokeMethod(&m_notifier, [this] { m_view.Repaint(); }, Qt::QueuedConnection);
    });
    if (AddToPipeline(m_pGrabber->GetElement()) != CaptureOk)
        return false;
    m_view.SetZoomShown(false);
    if (CVideoWindow* pWindow = m_view.GetWindow())
        pWindow->SetFrameStore(m_pGrabber->GetStore());
    m_view.ShowWhenPlaced();
    return true;
}

int CCaptureEngine::BuildPreview()
{
    if (!AddGrabber())
        return CaptureFailed;

    m_pThresholdFilter = MakeElement(ThresholdFactoryName, ThresholdName);
    if (AddToPipeline(m_pThresholdFilter.get()) != CaptureOk)
        return CaptureFailed;
    m_pThresholdControl = CThresholdControl::FromElement(m_pThresholdFilter.get());
    ApplyContrast();

    m_pZoomFilter = MakeElement(kZoomInOutFactoryName, ZoomName);
    if (AddToPipeline(m_pZoomFilter.get()) != CaptureOk)
        return CaptureFailed;
    m_pZoomControl = CZoomInOutControl::FromElement(m_pZoomFilter.get());
    ApplyZoom();

    // The picture is worked at the size it is shown: the threshold stage hands on its levels
    // and the zoom stage its factor, and the video window draws both at its own size.
    g_object_set(m_pThresholdFilter.get(), "output-table", TRUE, nullptr);
    g_object_set(m_pZoomFilter.get(), "apply", FALSE, nullptr);
    m_view.SetZoomShown(true);

    if (m_camera.IsOpen())
        ConnectCameraTo(m_pThresholdFilter.get());
    gst_element_link(m_pThresholdFilter.get(), m_pZoomFilter.get());
    if (!gst_element_link(m_pZoomFilter.get(), m_pGrabber->GetElement()))
        return CaptureLinkFailed;
    return CaptureOk;
}

int CCaptureEngine::PlaceVideoWindow(QWidget* pHost, int nMode)
{
    int nWidth = 0;
    int nHeight = 0;
    const bool bSized = GetPictureSize(nWidth, nHeight);
    return m_view.Place(pHost, nMode, bSized ? QSize(nWidth, nHeight) : QSize()) < 0 ? CaptureFailed : CaptureOk;
}

int CCaptureEngine::SetState(GstState state)
{
    if (!m_pMediaControl)
        return CaptureNoObject;
    return gst_element_set_state(m_pMediaControl.get(), state) == GST_STATE_CHANGE_FAILURE ? CaptureStateRefused
                                                                                            : CaptureOk;
}

int CCaptureEngine::Run()
{
    return SetState(GST_STATE_PLAYING);
}

int CCaptureEngine::Pause()
{
    return SetState(GST_STATE_PAUSED);
}

int CCaptureEngine::Stop()
{
    m_recorder.Finish();
    // Ready, not null: the camera stays open, so that the next Run starts at once.
    return SetState(GST_STATE_READY);
}

int CCaptureEngine::ClearEventWindow()
{
    m_events.ClearEventWindow();
    return 0;
}

int CCaptureEngine::HandlePipelineEvents(QObject* pWindow, const std::function<void(const QString&)>& onFailure)
{
    return m_events.Handle(
        pWindow, m_camera.GetBin(), [this](GstMessage* pMessage) { return m_recorder.IsWriterMessage(pMessage); },
        onFailure);
}

int CCaptureEngine::RemoveCaptureChains()
{
    m_recorder.Finish();
    RemoveDownstream(m_camera.GetBin());
    RemoveDownstream(m_pAudioCapture.get());
    ParkAudioCapture(true);
    return 0;
}

int CCaptureEngine::ReleasePipeline()
{
    // The file is finished while the pipeline still plays: its end travels through it.
    m_recorder.Finish();
    m_view.SetHidden(true);
    ClearEventWindow();
    m_view.Release();
    if (m_pPipeline)
        gst_element_set_state(m_pPipeline.get(), GST_STATE_NULL);
    m_pMediaControl.reset();
    RemoveDownstream(m_camera.GetBin());

    m_pGrabber.reset();
    m_camera.Close();
    m_events.Listen(nullptr);
    m_pPipeline.reset();

    m_recorder.Reset();
    m_pAudioCapture.reset();
    m_pZoomFilter.reset();
    m_pTurnFilter.reset();
    m_pAudioDevice.reset();

    m_videoDevices.Clear();
    m_audioDevices.Clear();
    return 1;
}

// ---- Recording -------------------------------------------------------------------------

int CCaptureEngine::BuildRecording()
{
    if (!AddGrabber())
        return CaptureFailed;

    m_events.SetWatch({});
    // The previous writer is done with its file before a new one may take the same name, and
    // out of the pipeline when no chain reached it.
    if (CAsfWriter* pPrevious = m_recorder.GetWriter())
    {
        pPrevious->Finish();
        CGstElementPtr pElement = ShareGstObject(pPrevious->GetElement());
        TakeOutOfPipeline(pElement);
    }
    CAsfWriter* pFileWriter = m_recorder.CreateWriter();
    if (pFileWriter)
    {
        AddToPipeline(pFileWriter->GetElement());
        m_events.SetWatch(pFileWriter->GetErrorWatch());
    }

    int nWidth = 0;
    int nHeight = 0;
    GetPictureSize(nWidth, nHeight);
    const int nResult = m_recorder.Configure(nWidth, nHeight, m_pAudioCapture != nullptr);
    if (nResult != CaptureOk)
        return nResult;

    GstElement* pWriter = pFileWriter->GetElement();

    if (m_pAudioCapture && gst_element_link_pads(m_pAudioCapture.get(), nullptr, pWriter, "audio"))
        ParkAudioCapture(false);
    // The camera's frames go to the file and, unprocessed, to the picture; each branch has
    // its own thread, so that neither holds up the other.
    const CGstElementPtr pSplitter = MakeElement("tee", SplitterName);
    const CGstElementPtr pQueue = MakeElement("queue", PreviewQueueName);
    const CGstElementPtr pConverter = MakeElement("videoconvert", ConverterName);
    for (GstElement* pStage : {pSplitter.get(), pQueue.get(), pConverter.get()})
    {
        if (AddToPipeline(pStage) != CaptureOk)
            return CaptureFailed;
    }
    g_object_set(pQueue.get(), "leaky", LeakOldest, "max-size-buffers", PreviewQueueFrames, "max-size-bytes", 0u,
                 "max-size-time", guint64(0), nullptr);
    // Turned before the split: the file shows what the screen shows.
    if (GstElement* pCamera = AddCameraOutput())
        gst_element_link(AddTurnStage(pCamera), pSplitter.get());
    gst_element_link_pads(pSplitter.get(), "src_%u", pWriter, "video");
    if (!gst_element_link_many(pSplitter.get(), pQueue.get(), pConverter.get(), m_pGrabber->GetElement(), nullptr))
        return CaptureLinkFailed;
    return CaptureOk;
}

// A microphone streams only while a recording takes its sound: left running unconnected, it
// would keep the device busy and post errors.
void CCaptureEngine::ParkAudioCapture(bool bParked)
{
    if (!m_pAudioCapture)
        return;
    gst_element_set_locked_state(m_pAudioCapture.get(), bParked);
    if (bParked)
        gst_element_set_state(m_pAudioCapture.get(), GST_STATE_NULL);
}

// A frozen pipeline holds data in its sinks until it plays: the end of the file must get
// through.
void CCaptureEngine::PlayIfPaused()
{
    GstState state = GST_STATE_NULL;
    if (m_pPipeline && gst_element_get_state(m_pPipeline.get(), &state, nullptr, 0) != GST_STATE_CHANGE_FAILURE
        && state == GST_STATE_PAUSED)
        gst_element_set_state(m_pPipeline.get(), GST_STATE_PLAYING);
}

// ---- The picture -----------------------------------------------------------------------

void CCaptureEngine::ApplyZoom()
{
    // The model keeps its zoom within the stage's range.
    if (m_pZoomControl && !m_pZoomControl->SetZoomFactor(m_picture.GetZoom()))
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "The zoom stage refused %1").arg(m_picture.ZoomText()));
}

void CCaptureEngine::ApplyContrast()
{
    if (!m_pThresholdControl)
        return;
    // The model's modes are the stage's.
    if (!m_pThresholdControl->SetMode(m_picture.GetThresholdMode()))
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "The threshold stage refused %1").arg(m_picture.ContrastText()));
    m_pThresholdControl->SetInvert(m_picture.IsInverted() ? 1 : 0);
}

void CCaptureEngine::SetUserSettings(std::shared_ptr<CUserSettings> pSettings)
{
    m_pUserSettings = pSettings;
    m_picture.KeepIn(std::move(pSettings));
}

CPendingFrame CCaptureEngine::NewestFrame() const
{
    return {m_pGrabber ? m_pGrabber->GetStore()->Newest() : CGstSamplePtr(), GetView(),
            ColourPairs()[m_picture.GetColourPair()]};
}

int CCaptureEngine::GetFrameFormat(int& nWidth, int& nHeight, BitmapInfoHeader& header) const
{
    if (!m_pGrabber)
        return CaptureNoObject;
    return m_pGrabber->GetConnectedFormat(nWidth, nHeight, header) ? CaptureOk : CaptureNoFormat;
}
