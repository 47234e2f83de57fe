#include "CaptureEngine.h"

#include "AppUtility.h"
#include "CameraControls.h"
#include "CameraDialogs.h"
#include "CaptureFormat.h"
#include "CaptureNotice.h"
#include "CaptureSession.h"
#include "ComponentsPlugin.h"
#include "DeviceCatalogue.h"
#include "DibImage.h"
#include "GLibOwners.h"
#include "GraphEvents.h"
#include "GstErrorText.h"
#include "KeptCameraControls.h"
#include "LevelTableMeta.h"
#include "PictureTurn.h"
#include "PluginFolder.h"
#include "StereoCameraComponent.h"
#include "StereoStage.h"
#include "ThresholdControlContract.h"
#include "TurnElement.h"
#include "UserNotice.h"
#include "VideoPlacement.h"
#include "ZoomInOutControl.h"
#include "ZoomInOutElement.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <new>
#include <vector>

namespace
{
constexpr const char* VideoCaptureName = "Video Capture";
constexpr const char* AudioCaptureName = "Audio Capture";
constexpr const char* CaptureFormatName = "Capture Format";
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

constexpr double ZoomStep = 0.25;
constexpr double ZoomLargest = 8.0;
constexpr double ZoomNone = 1.0;
constexpr double ZoomContrast = 1.1;
constexpr int ThresholdModeLast = 2;


constexpr const char* RecordExtension = ".wmv";
// How long the end of a recording may take to reach the file before it is closed anyway: the
// encoder's backlog is at most half a second of frames.
constexpr int RecordEndTimeout = 5000;
constexpr int RecordFramesPerSecond = 30;
constexpr int RecordBitRate = 0x80000;             // 524288 bits per second
// The picture beside a recording shows the newest frame: older ones make room.
constexpr guint PreviewQueueFrames = 2;
constexpr int LeakOldest = 2;                      // the queue's "leaky" value "downstream"

// The threshold plug-in lives beside the program and is never linked: make its folder
// known to the registry once, and the program's own stages registered.
void LoadPlugins()
{
    static const bool bLoaded = [] {
        const std::string folder = CAppUtility().GetAppFolder();
        if (!folder.empty())
            LoadPluginsIn(folder);
        RegisterLevelTableMeta();
        return RegisterComponents();
    }();
    (void)bLoaded;
}

// The camera's source element and a caps filter that holds its format, in one bin: the
// format belongs to the camera and survives rebuilding the chain behind it.
CGstElementPtr MakeVideoCaptureBin(GstDevice* pDevice, CGstElementPtr& pFormatFilter)
{
    CGstElementPtr pSource = OwnGstObject(gst_device_create_element(pDevice, nullptr));
    CGstElementPtr pFilter = MakeElement("capsfilter", CaptureFormatName);
    if (!pSource || !pFilter)
        return {};
    CGstElementPtr pBin = OwnGstObject(gst_bin_new(VideoCaptureName));
    gst_bin_add_many(GST_BIN(pBin.get()), pSource.get(), pFilter.get(), nullptr);
    const CGstObjectPtr<GstPad> pFilterOutput(gst_element_get_static_pad(pFilter.get(), "src"));
    if (!gst_element_link(pSource.get(), pFilter.get())
        || !gst_element_add_pad(pBin.get(), gst_ghost_pad_new("src", pFilterOutput.get())))
        return {};
    pFormatFilter = std::move(pFilter);
    return pBin;
}

bool IsLostDeviceError(const GError* pError)
{
    if (pError->domain != GST_RESOURCE_ERROR)
        return false;
    switch (pError->code)
    {
    case GST_RESOURCE_ERROR_NOT_FOUND:
    case GST_RESOURCE_ERROR_READ:
    case GST_RESOURCE_ERROR_OPEN_READ:
    case GST_RESOURCE_ERROR_OPEN_READ_WRITE:
    case GST_RESOURCE_ERROR_FAILED:
        return true;
    default:
        return false;
    }
}
}

CCaptureEngine::CCaptureEngine()
{
    m_finishTimer.setSingleShot(true);
    m_finishTimer.setInterval(RecordEndTimeout);
    QObject::connect(&m_finishTimer, &QTimer::timeout, &m_notifier, [this] { CompleteRecording(); });
}

CCaptureEngine::~CCaptureEngine()
{
    // Nobody is left to hear how a recording ended.
    m_onRecordingFinished = {};
    m_onWriterFailed = {};
    m_pSession.reset();
    ReleaseGraph();
}

CCaptureSession& CCaptureEngine::GetSession()
{
    if (!m_pSession)
        m_pSession = std::make_unique<CCaptureSession>(*this);
    return *m_pSession;
}

// ---- Device catalogue ------------------------------------------------------------------

int CCaptureEngine::Enumerate(const char* deviceClass, CDeviceLists& lists)
{
    lists.displayNames.clear();
    lists.friendlyNames.clear();
    const std::vector<CCaptureDevice> devices = CDeviceCatalogue::Enumerate(deviceClass);
    for (const CCaptureDevice& device : devices)
    {
        lists.displayNames.append(device.strDisplayName);
        lists.friendlyNames.append(device.strFriendlyName);
    }
    return static_cast<int>(devices.size());
}

int CCaptureEngine::EnumVideoDevices()
{
    m_nVideoCount = Enumerate(CDeviceCatalogue::VideoClass, m_videoDevices);
    return m_nVideoCount;
}

int CCaptureEngine::EnumAudioDevices()
{
    m_nAudioCount = Enumerate(CDeviceCatalogue::AudioClass, m_audioDevices);
    return m_nAudioCount;
}

int CCaptureEngine::GetDeviceName(const CDeviceLists& lists, int nIndex, QString& strDisplayName,
                                  QString& strFriendlyName)
{
    if (nIndex < 0 || nIndex >= lists.displayNames.size())
        return 0;
    strDisplayName = lists.displayNames.at(nIndex);
    strFriendlyName = lists.friendlyNames.at(nIndex);
    return 1;
}

int CCaptureEngine::GetVideoDeviceName(int nIndex, QString& strDisplayName, QString& strFriendlyName) const
{
    return GetDeviceName(m_videoDevices, nIndex, strDisplayName, strFriendlyName);
}

int CCaptureEngine::GetAudioDeviceName(int nIndex, QString& strDisplayName, QString& strFriendlyName) const
{
    return GetDeviceName(m_audioDevices, nIndex, strDisplayName, strFriendlyName);
}

int CCaptureEngine::FindVideoDevice(const QString& strDisplayName) const
{
    return static_cast<int>(m_videoDevices.displayNames.indexOf(strDisplayName));
}

int CCaptureEngine::GetCurrentVideoDevice() const
{
    return FindVideoDevice(m_strCurrentDisplayName);
}

int CCaptureEngine::HasVideoDevice() const
{
    return m_strCurrentDisplayName.isEmpty() ? 0 : 1;
}

int CCaptureEngine::BindDevice(const char* deviceClass, int nIndex, int nCount, const CDeviceLists& lists,
                               CGstObjectPtr<GstDevice>& pMoniker)
{
    if (nIndex < 0 || nIndex >= nCount || nIndex >= lists.displayNames.size())
        return CaptureFailed;
    const QString& strWanted = lists.displayNames.at(nIndex);
    // A fresh walk: a device that went away since the enumeration is not bound.
    for (CCaptureDevice& device : CDeviceCatalogue::Enumerate(deviceClass))
    {
        if (device.strDisplayName.compare(strWanted, Qt::CaseInsensitive) == 0)
        {
            pMoniker = std::move(device.pDevice);
            return CaptureOk;
        }
    }
    return CaptureFailed;
}

int CCaptureEngine::AddToGraph(GstElement* pElement)
{
    if (!m_pGraph || !pElement)
        return CaptureNoObject;
    return gst_bin_add(GST_BIN(m_pGraph.get()), pElement) ? CaptureOk : CaptureAddFailed;
}

void CCaptureEngine::TakeOutOfGraph(CGstElementPtr& pElement)
{
    if (pElement)
    {
        // A source left behind would keep its device open and stream into nothing.
        gst_element_set_state(pElement.get(), GST_STATE_NULL);
        if (m_pGraph && GST_OBJECT_PARENT(pElement.get()) == GST_OBJECT(m_pGraph.get()))
            gst_bin_remove(GST_BIN(m_pGraph.get()), pElement.get());
    }
    pElement.reset();
}

int CCaptureEngine::SelectVideoDevice(int nIndex)
{
    if (EnumVideoDevices() <= 0)
        return CaptureFailed;
    FinishRecording();
    RemoveDownstream(m_pVideoCapture.get());
    TakeOutOfGraph(m_pVideoCapture);
    m_pCaptureFormat.reset();
    m_bStereoStage = false;
    if (BindDevice(CDeviceCatalogue::VideoClass, nIndex, m_nVideoCount, m_videoDevices, m_pVideoMoniker) != CaptureOk)
        return CaptureFailed;
    m_pVideoCapture = MakeVideoCaptureBin(m_pVideoMoniker.get(), m_pCaptureFormat);
    const int nResult = AddToGraph(m_pVideoCapture.get());
    if (nResult != CaptureOk)
    {
        m_pVideoCapture.reset();
        m_pCaptureFormat.reset();
        return nResult;
    }
    m_bDeviceLostSent = false;
    GetVideoDeviceName(nIndex, m_strCurrentDisplayName, m_strCurrentFriendlyName);
    m_bStereoStage = NeedsStereoStage();
    ApplyRgb24Format();
    RestoreCamera();
    return nResult;
}

void CCaptureEngine::SetStereoDeviceLocator(std::unique_ptr<IStereoDeviceLocator> pLocator)
{
    m_pStereoLocator = std::move(pLocator);
}

// A side-by-side stereo camera needs a stereo stage behind it, unless its element brings one.
bool CCaptureEngine::NeedsStereoStage()
{
    if (!m_pStereoLocator)
        m_pStereoLocator = CreateStereoDeviceLocator();
    return m_pStereoLocator && IsStereoCameraPath(*m_pStereoLocator, m_strCurrentDisplayName.toStdString())
           && !HoldsStereoStage(m_pVideoCapture.get());
}

int CCaptureEngine::IsStereoCamera(int nIndex)
{
    QString strDisplayName;
    QString strFriendlyName;
    if (!GetVideoDeviceName(nIndex, strDisplayName, strFriendlyName))
        return 0;
    if (!m_pStereoLocator)
        m_pStereoLocator = CreateStereoDeviceLocator();
    return m_pStereoLocator && IsStereoCameraPath(*m_pStereoLocator, strDisplayName.toStdString()) ? 1 : 0;
}

int CCaptureEngine::SelectAudioDevice(int nIndex)
{
    if (EnumAudioDevices() <= 0)
        return CaptureFailed;
    TakeOutOfGraph(m_pAudioCapture);
    if (BindDevice(CDeviceCatalogue::AudioClass, nIndex, m_nAudioCount, m_audioDevices, m_pAudioMoniker) != CaptureOk)
        return CaptureFailed;
    m_pAudioCapture = OwnGstObject(gst_device_create_element(m_pAudioMoniker.get(), AudioCaptureName));
    const int nResult = AddToGraph(m_pAudioCapture.get());
    if (nResult != CaptureOk)
    {
        m_pAudioCapture.reset();
        return nResult;
    }
    ParkAudioCapture(true);
    m_nAudioIndex = nIndex;
    return nResult;
}

int CCaptureEngine::GetCaptureFormat(int& nWidth, int& nHeight, std::int32_t& nFrameTime) const
{
    if (!m_pCaptureFormat || !m_pVideoMoniker)
        return 0;
    GstCaps* pChosen = nullptr;
    g_object_get(m_pCaptureFormat.get(), "caps", &pChosen, nullptr);
    CGstCapsPtr pCaps(pChosen);
    if (!pCaps || gst_caps_is_any(pCaps.get()))
    {
        // Nothing chosen yet: the camera's own format.
        const CGstCapsPtr pDeviceCaps(gst_device_get_caps(m_pVideoMoniker.get()));
        pCaps = CCaptureFormats::Default(pDeviceCaps.get());
    }
    CCaptureFormat format;
    if (!CCaptureFormats::Read(pCaps.get(), format))
        return 0;
    nWidth = format.nWidth / EyeWidthDivisor();
    nHeight = format.nHeight;
    nFrameTime = format.nFrameTime;
    return 1;
}

int CCaptureEngine::SetCaptureFormat(int nWidth, int nHeight, std::int32_t nFrameTime)
{
    if (!m_pCaptureFormat || !m_pVideoMoniker)
        return 1;
    const CGstCapsPtr pDeviceCaps(gst_device_get_caps(m_pVideoMoniker.get()));
    const CGstCapsPtr pCaps =
        CCaptureFormats::Choose(pDeviceCaps.get(), nWidth * EyeWidthDivisor(), nHeight, nFrameTime);
    if (pCaps)
        g_object_set(m_pCaptureFormat.get(), "caps", pCaps.get(), nullptr);
    return 1;
}

int CCaptureEngine::ApplyRgb24Format()
{
    int nWidth = 0;
    int nHeight = 0;
    std::int32_t nFrameTime = 0;
    GetCaptureFormat(nWidth, nHeight, nFrameTime);
    return SetCaptureFormat(nWidth, nHeight, nFrameTime);
}

CGstElementPtr CCaptureEngine::CameraSource() const
{
    if (!m_pVideoCapture || !m_pCaptureFormat)
        return {};
    // The camera's source is the element in front of the format filter.
    const CGstObjectPtr<GstPad> pFormatInput(gst_element_get_static_pad(m_pCaptureFormat.get(), "sink"));
    const CGstObjectPtr<GstPad> pSourceOutput(pFormatInput ? gst_pad_get_peer(pFormatInput.get()) : nullptr);
    return CGstElementPtr(pSourceOutput ? gst_pad_get_parent_element(pSourceOutput.get()) : nullptr);
}

std::unique_ptr<ICameraControls> CCaptureEngine::OpenControls() const
{
    const CGstElementPtr pSource = CameraSource();
    return pSource ? OpenCameraControls(m_pVideoMoniker.get(), pSource.get()) : nullptr;
}

void CCaptureEngine::RestoreCamera()
{
    // Without the user's settings the turn stays as it is.
    if (!m_pUserSettings)
        return;
    m_turn = m_pUserSettings->GetTurn(m_strCurrentDisplayName);
    if (m_pTurnFilter)
        g_object_set(m_pTurnFilter.get(), "video-direction", TurnDirection(m_turn), nullptr);
    const std::map<QString, int> kept = m_pUserSettings->GetCameraControls(m_strCurrentDisplayName);
    const std::unique_ptr<ICameraControls> pControls = kept.empty() ? nullptr : OpenControls();
    if (!pControls)
        return;
    const QStringList refused = ApplyKeptControls(*pControls, kept);
    if (!refused.isEmpty())
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "The camera %1 did not take back its settings: %2")
                                       .arg(m_strCurrentFriendlyName, refused.join(QStringLiteral(", "))));
}

int CCaptureEngine::ShowDevicePropertyPages(QWidget* pOwner)
{
    if (!CameraSource())
        return CaptureFailed;
    std::unique_ptr<ICameraControls> pControls = OpenControls();
    if (!pControls || pControls->List().empty())
        return CaptureNoControls;
    if (m_pUserSettings)
        pControls = std::make_unique<CKeptCameraControls>(std::move(pControls), m_pUserSettings, m_strCurrentDisplayName);
    const ICameraDialogs* pDialogs = GetCameraDialogs();
    if (!pDialogs)
        return CaptureFailed;
    pDialogs->ShowControls(std::move(pControls), m_strCurrentFriendlyName, pOwner);
    return CaptureOk;
}

// The dialog's answer reaches the engine only while the engine lives: it goes with m_notifier.
int CCaptureEngine::OfferFormats(QWidget* pOwner, std::function<void(const CCaptureFormat&)> onChosen)
{
    if (!m_pVideoMoniker || !m_pCaptureFormat)
        return CaptureNoControls;
    const CGstCapsPtr pDeviceCaps(gst_device_get_caps(m_pVideoMoniker.get()));
    std::vector<CCaptureFormat> offered = CCaptureFormats::Offered(pDeviceCaps.get());
    for (CCaptureFormat& format : offered)
        format.nWidth /= EyeWidthDivisor();
    if (offered.empty())
        return CaptureNoControls;
    const ICameraDialogs* pDialogs = GetCameraDialogs();
    if (!pDialogs)
        return CaptureFailed;
    CCaptureFormat current;
    GetCaptureFormat(current.nWidth, current.nHeight, current.nFrameTime);
    pDialogs->ChooseFormat(std::move(offered), current, pOwner, &m_notifier, std::move(onChosen));
    return CaptureOk;
}

int CCaptureEngine::ShowFormatPropertyPages(QWidget* pOwner)
{
    return OfferFormats(pOwner, [this, strCamera = m_strCurrentDisplayName](const CCaptureFormat& chosen) {
        if (m_pVideoMoniker && m_strCurrentDisplayName == strCamera)
            SetCaptureFormat(chosen.nWidth, chosen.nHeight, chosen.nFrameTime);
    });
}

int CCaptureEngine::ReconfigureFormat(QWidget* pOwner, std::function<void(const CStepResult&)> onRestarted)
{
    if (!m_pGraph)
        return CaptureNoObject;
    // The user may take a while: the camera may have been closed or changed meanwhile, and
    // its format is not one for another camera.
    auto onChosen = [this, strCamera = m_strCurrentDisplayName,
                     onRestarted = std::move(onRestarted)](const CCaptureFormat& chosen) {
        CStepResult result;
        if (!m_pGraph || !m_pVideoMoniker || m_strCurrentDisplayName != strCamera)
        {
            result = {ECaptureStep::ChangeFormat, CaptureNoObject,
                      QCoreApplication::translate("Talwick", "the camera was closed or changed while its formats were shown")};
        }
        else
        {
            CCaptureFormat current;
            GetCaptureFormat(current.nWidth, current.nHeight, current.nFrameTime);
            if (chosen.IsSameSizeAndRate(current))
                return;
            result = RestartPreview(chosen);
        }
        if (onRestarted)
            onRestarted(result);
    };
    return OfferFormats(pOwner, std::move(onChosen));
}

CStepResult CCaptureEngine::RestartPreview(const CCaptureFormat& format)
{
    Stop();
    m_pMediaControl.reset();
    ReleaseVideoWindow();
    m_pGrabber.reset();
    RemoveDownstream(m_pVideoCapture.get());
    SetCaptureFormat(format.nWidth, format.nHeight, format.nFrameTime);
    CreateVideoWindow();
    m_pMediaControl.reset(static_cast<GstElement*>(gst_object_ref(m_pGraph.get())));
    int nResult = BuildPreview();
    if (nResult < 0)
        return {ECaptureStep::BuildPreview, nResult, {}};
    // A picture that was never placed waits for its host, as after BuildPreview.
    nResult = m_pVideoOwner ? PlaceVideoWindow(m_pVideoOwner, CVideoPlacement::KeepMode) : CaptureOk;
    if (nResult < 0)
        return {ECaptureStep::PlaceVideo, nResult, {}};
    nResult = Run();
    if (nResult < 0)
        return {ECaptureStep::Run, nResult, {}};
    return {};
}

// ---- Preview ---------------------------------------------------------------------------

void CCaptureEngine::CreateGraph()
{
    LoadPlugins();
    FinishRecording();
    if (m_pGraph)
        gst_element_set_state(m_pGraph.get(), GST_STATE_NULL);
    m_pMediaEvents.reset();
    m_pGraph = OwnGstObject(gst_pipeline_new("graph"));
    if (!m_pGraph)
        return;
    ReleaseVideoWindow();
    CreateVideoWindow();
    m_bVideoHidden = false;
    m_pMediaControl.reset(static_cast<GstElement*>(gst_object_ref(m_pGraph.get())));
    const CGstBusPtr pBus(gst_pipeline_get_bus(GST_PIPELINE(m_pGraph.get())));
    m_pMediaEvents = std::make_unique<CGraphEventQueue>(pBus.get(), [this] { RequestGraphNotify(); });
}

// The camera's frames as raw video: the camera itself, or a JPEG decoder behind it when the
// camera sends compressed frames; a side-by-side stereo camera's 3D picture from the stereo
// stage behind those. Null without a camera.
GstElement* CCaptureEngine::AddCameraOutput()
{
    if (!m_pVideoCapture)
        return nullptr;
    GstElement* pOutput = m_pVideoCapture.get();
    GstCaps* pChosen = nullptr;
    g_object_get(m_pCaptureFormat.get(), "caps", &pChosen, nullptr);
    const CGstCapsPtr pCaps(pChosen);
    CCaptureFormat format;
    if (CCaptureFormats::Read(pCaps.get(), format) && format.bCompressed)
    {
        const CGstElementPtr pDecoder = MakeElement("jpegdec", DecoderName);
        if (pDecoder && AddToGraph(pDecoder.get()) == CaptureOk)
        {
            gst_element_link(pOutput, pDecoder.get());
            pOutput = pDecoder.get();    // the pipeline holds it
        }
    }
    return m_bStereoStage ? AddStereoStage(pOutput) : pOutput;
}

// The stage takes BGR; without it the chain goes on with the side-by-side frames.
GstElement* CCaptureEngine::AddStereoStage(GstElement* pCameraOutput)
{
    CGstElementPtr pConverter = MakeElement("videoconvert", StereoConverterName);
    CGstElementPtr pStage = MakeStereoStage(m_strCurrentDisplayName.toStdString(), StereoStageName);
    if (!pConverter || !pStage || AddToGraph(pConverter.get()) != CaptureOk)
        return pCameraOutput;
    if (AddToGraph(pStage.get()) != CaptureOk || !gst_element_link_many(pCameraOutput, pConverter.get(), pStage.get(), nullptr))
    {
        // Left in the pipeline, they would block the names of the next chain's stages.
        TakeOutOfGraph(pStage);
        TakeOutOfGraph(pConverter);
        return pCameraOutput;
    }
    return pStage.get();    // the pipeline holds it
}

void CCaptureEngine::ConnectCameraTo(GstElement* pTarget)
{
    // The chain hands BGR to the threshold stage whatever the camera sends.
    std::vector<GstElement*> chain{AddTurnStage(AddCameraOutput())};
    const CGstElementPtr pConverter = MakeElement("videoconvert", ConverterName);
    if (pConverter && AddToGraph(pConverter.get()) == CaptureOk)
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
    if (!pConverter || !pTurn || AddToGraph(pConverter.get()) != CaptureOk)
        return pInput;
    if (AddToGraph(pTurn.get()) != CaptureOk || !gst_element_link_many(pInput, pConverter.get(), pTurn.get(), nullptr))
    {
        TakeOutOfGraph(pTurn);
        TakeOutOfGraph(pConverter);
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "The picture cannot be turned: the turn stage did not fit the camera"));
        return pInput;
    }
    g_object_set(pTurn.get(), "video-direction", TurnDirection(m_turn), nullptr);
    m_pTurnFilter = std::move(pTurn);
    return m_pTurnFilter.get();
}

int CCaptureEngine::GetPictureSize(int& nWidth, int& nHeight) const
{
    std::int32_t nFrameTime = 0;
    if (!GetCaptureFormat(nWidth, nHeight, nFrameTime))
        return 0;
    if (TurnSwapsSides(m_turn))
        std::swap(nWidth, nHeight);
    return 1;
}

bool CCaptureEngine::SetTurn(const CCameraTurn& turn)
{
    const bool bNewSize = TurnSwapsSides(turn) != TurnSwapsSides(m_turn);
    if (bNewSize && IsRecording())
        return false;
    m_turn = turn;
    GstState state = GST_STATE_NULL;
    // The threshold stage takes frames of another size only after a stop: the chain stops
    // for the new size and goes on as it was, the camera staying open.
    const bool bRestart = bNewSize && m_pTurnFilter && m_pMediaControl
                          && gst_element_get_state(m_pMediaControl.get(), &state, nullptr, 0) != GST_STATE_CHANGE_FAILURE
                          && state > GST_STATE_READY;
    if (bRestart)
        gst_element_set_state(m_pMediaControl.get(), GST_STATE_READY);
    if (m_pTurnFilter)
        g_object_set(m_pTurnFilter.get(), "video-direction", TurnDirection(m_turn), nullptr);
    if (bRestart)
        gst_element_set_state(m_pMediaControl.get(), state);
    if (m_pUserSettings && HasVideoDevice())
        m_pUserSettings->SetTurn(m_strCurrentDisplayName, m_turn);
    if (m_pVideoOwner && m_pVideoWindow && m_pVideoWindow->parentWidget() == m_pVideoOwner)
        PlaceVideoWindow(m_pVideoOwner, CVideoPlacement::KeepMode);
    return true;
}

// A new "Sample Grabber" in the pipeline, painted by the video window. Like a new renderer,
// the window shows itself again when it is placed.
bool CCaptureEngine::AddGrabber()
{
    // One that no chain reached (a recording that could not start) would hold the name.
    if (m_pGrabber)
    {
        CGstElementPtr pPrevious = ShareGstObject(m_pGrabber->GetElement());
        TakeOutOfGraph(pPrevious);
    }
    m_pGrabber = std::make_unique<CFrameGrabber>([this] {
        QMetaObject::invokeMethod(&m_notifier, [this] { RepaintVideo(); }, Qt::QueuedConnection);
    });
    if (AddToGraph(m_pGrabber->GetElement()) != CaptureOk)
        return false;
    m_bWindowZooms = false;
    if (m_pVideoWindow)
        m_pVideoWindow->SetFrameStore(m_pGrabber->GetStore());
    ShowView();
    m_bVideoHidden = false;
    return true;
}

int CCaptureEngine::BuildPreview()
{
    if (!AddGrabber())
        return CaptureFailed;

    m_pThresholdFilter = MakeElement(ThresholdFactoryName, ThresholdName);
    if (AddToGraph(m_pThresholdFilter.get()) != CaptureOk)
        return CaptureFailed;
    m_pThresholdControl = CThresholdControl::FromElement(m_pThresholdFilter.get());

    m_pZoomFilter = MakeElement(kZoomInOutFactoryName, ZoomName);
    if (AddToGraph(m_pZoomFilter.get()) != CaptureOk)
        return CaptureFailed;
    m_pZoomControl = CZoomInOutControl::FromElement(m_pZoomFilter.get());

    // The picture is worked at the size it is shown: the threshold stage hands on its levels
    // and the zoom stage its factor, and the video window draws both at its own size.
    g_object_set(m_pThresholdFilter.get(), "output-table", TRUE, nullptr);
    g_object_set(m_pZoomFilter.get(), "apply", FALSE, nullptr);
    m_bWindowZooms = true;
    ShowView();

    if (m_pVideoCapture)
        ConnectCameraTo(m_pThresholdFilter.get());
    gst_element_link(m_pThresholdFilter.get(), m_pZoomFilter.get());
    if (!gst_element_link(m_pZoomFilter.get(), m_pGrabber->GetElement()))
        return CaptureLinkFailed;
    return CaptureOk;
}

int CCaptureEngine::PlaceVideoWindow(QWidget* pHost, int nMode)
{
    if (!pHost)
        return CaptureFailed;
    m_pVideoOwner = pHost;
    if (!m_pVideoWindow)
        return CaptureFailed;
    if (nMode >= 0)
        m_nPlacementMode = nMode;
    if (m_pVideoWindow->parentWidget() != pHost)
        m_pVideoWindow->setParent(pHost);
    int nWidth = 0;
    int nHeight = 0;
    if (!GetPictureSize(nWidth, nHeight))
        return CaptureFailed;
    const std::optional<QRect> place = CVideoPlacement::Compute(m_nPlacementMode, pHost->width(), pHost->height(),
                                                                nWidth, nHeight, pHost->mapToGlobal(QPoint(0, 0)).x());
    if (place)
        m_pVideoWindow->setGeometry(*place);
    m_pVideoWindow->setVisible(!m_bVideoHidden);
    return CaptureOk;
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
    FinishRecording();
    // Ready, not null: the camera stays open, so that the next Run starts at once.
    return SetState(GST_STATE_READY);
}

int CCaptureEngine::SetVideoHidden(bool bHidden)
{
    if (!m_pVideoWindow)
        return 0;
    m_bVideoHidden = bHidden;
    // Without a host the window would appear as a window of its own.
    m_pVideoWindow->setVisible(!bHidden && m_pVideoWindow->parentWidget());
    return CaptureOk;
}

int CCaptureEngine::SetEventWindow(QObject* pWindow)
{
    if (!m_pMediaEvents)
        return CaptureNoObject;
    m_pEventWindow = pWindow;
    return CaptureOk;
}

int CCaptureEngine::ClearEventWindow()
{
    m_pEventWindow = nullptr;
    return 0;
}

void CCaptureEngine::RequestGraphNotify()
{
    QMetaObject::invokeMethod(
        &m_notifier,
        [this] {
            if (m_pEventWindow)
            {
                QEvent event(GraphNotifyMessage);
                QCoreApplication::sendEvent(m_pEventWindow, &event);
            }
        },
        Qt::QueuedConnection);
}

void CCaptureEngine::RepaintVideo()
{
    if (m_pVideoWindow)
        m_pVideoWindow->update();
}

bool CCaptureEngine::IsDeviceLost(GstMessage* pMessage)
{
    if (GST_MESSAGE_TYPE(pMessage) != GST_MESSAGE_ERROR || !m_pVideoCapture || m_bDeviceLostSent)
        return false;
    GstObject* pSource = GST_MESSAGE_SRC(pMessage);
    GstObject* pCamera = GST_OBJECT(m_pVideoCapture.get());
    if (pSource != pCamera && !gst_object_has_as_ancestor(pSource, pCamera))
        return false;
    GError* pError = nullptr;
    gst_message_parse_error(pMessage, &pError, nullptr);
    const CGErrorPtr error(pError);
    // One report per camera: a removed camera often posts more than one error.
    m_bDeviceLostSent = IsLostDeviceError(pError);
    return m_bDeviceLostSent;
}

bool CCaptureEngine::IsWriterError(GstMessage* pMessage) const
{
    if (!m_pFileWriter)
        return false;
    GstObject* pSource = GST_MESSAGE_SRC(pMessage);
    GstObject* pWriter = GST_OBJECT(m_pFileWriter->GetElement());
    return pSource == pWriter || gst_object_has_as_ancestor(pSource, pWriter);
}

int CCaptureEngine::HandleGraphEvents(QObject* pWindow, const std::function<void(const QString&)>& onFailure)
{
    if (!m_pMediaEvents)
        return CaptureNoObject;
    // The receiver of DeviceLostMessage may release the pipeline: look again every time.
    while (m_pMediaEvents)
    {
        const CGstMessagePtr pMessage = m_pMediaEvents->Pop();
        if (!pMessage)
            break;
        if (GST_MESSAGE_TYPE(pMessage.get()) != GST_MESSAGE_ERROR)
            continue;
        if (IsDeviceLost(pMessage.get()))
        {
            if (pWindow)
            {
                QEvent event(DeviceLostMessage);
                QCoreApplication::sendEvent(pWindow, &event);
            }
        }
        else if (!m_bDeviceLostSent && !IsWriterError(pMessage.get()) && onFailure)
        {
            // After a lost camera its further complaints say nothing new.
            GstObject* pSource = GST_MESSAGE_SRC(pMessage.get());
            const CGStringPtr name(pSource ? gst_object_get_name(pSource) : nullptr);
            onFailure(QString::fromUtf8(name ? name.get() : "?") + QStringLiteral(": ")
                      + GstErrorText(pMessage.get()));
        }
    }
    return CaptureOk;
}

void CCaptureEngine::RemoveDownstream(GstElement* pFilter)
{
    if (!pFilter)
        return;
    struct CLink
    {
        CGstObjectPtr<GstPad> pOutput;
        CGstObjectPtr<GstPad> pInput;
        CGstElementPtr pDownstream;
    };
    std::vector<CLink> links;
    gst_element_foreach_src_pad(
        pFilter,
        [](GstElement*, GstPad* pPad, gpointer pData) -> gboolean {
            CGstObjectPtr<GstPad> pPeer(gst_pad_get_peer(pPad));
            if (!pPeer)
                return TRUE;
            CGstElementPtr pOwner(gst_pad_get_parent_element(pPeer.get()));
            if (!pOwner)
                return FALSE;
            static_cast<std::vector<CLink>*>(pData)->push_back(
                {ShareGstObject(pPad), std::move(pPeer), std::move(pOwner)});
            return TRUE;
        },
        &links);
    for (CLink& link : links)
    {
        RemoveDownstream(link.pDownstream.get());
        gst_pad_unlink(link.pOutput.get(), link.pInput.get());
        gst_element_set_state(link.pDownstream.get(), GST_STATE_NULL);
        const CGstObjectPtr<GstObject> pParent(gst_object_get_parent(GST_OBJECT(link.pDownstream.get())));
        if (pParent && GST_IS_BIN(pParent.get()))
            gst_bin_remove(GST_BIN(pParent.get()), link.pDownstream.get());
    }
}

int CCaptureEngine::RemoveCaptureChains()
{
    FinishRecording();
    RemoveDownstream(m_pVideoCapture.get());
    RemoveDownstream(m_pAudioCapture.get());
    ParkAudioCapture(true);
    return 0;
}

void CCaptureEngine::ReleaseVideoWindow()
{
    if (m_pVideoWindow)
    {
        m_pVideoWindow->hide();
        m_pVideoWindow->setParent(nullptr);
        delete m_pVideoWindow.data();
    }
    m_pVideoWindow = nullptr;
}

int CCaptureEngine::ReleaseGraph()
{
    // The file is finished while the pipeline still plays: its end travels through it.
    FinishRecording();
    SetVideoHidden(true);
    ClearEventWindow();
    ReleaseVideoWindow();
    if (m_pGraph)
        gst_element_set_state(m_pGraph.get(), GST_STATE_NULL);
    m_pMediaControl.reset();
    RemoveDownstream(m_pVideoCapture.get());

    m_pGrabber.reset();
    m_pVideoCapture.reset();
    m_pCaptureFormat.reset();
    m_pMediaEvents.reset();
    m_pGraph.reset();

    m_pFileWriter.reset();
    m_pAudioCapture.reset();
    m_pZoomFilter.reset();
    m_pTurnFilter.reset();
    m_pVideoMoniker.reset();
    m_pAudioMoniker.reset();

    m_videoDevices = {};
    m_audioDevices = {};
    m_bStereoStage = false;
    m_strCurrentDisplayName.clear();
    m_strCurrentFriendlyName.clear();
    return 1;
}

// ---- Recording -------------------------------------------------------------------------

int CCaptureEngine::SetRecordBaseName(const QString& strPath)
{
    m_strRecordBasePath = strPath;
    return 1;
}

int CCaptureEngine::BuildRecording()
{
    if (!AddGrabber())
        return CaptureFailed;

    if (m_pMediaEvents)
        m_pMediaEvents->SetWatch({});
    // The previous writer is done with its file before a new one may take the same name, and
    // out of the pipeline when no chain reached it.
    if (m_pFileWriter)
    {
        m_pFileWriter->Finish();
        CGstElementPtr pPrevious = ShareGstObject(m_pFileWriter->GetElement());
        TakeOutOfGraph(pPrevious);
    }
    m_pFileWriter.reset();
    m_strRecordFailure.clear();
    m_pFileWriter = CAsfWriter::Create(m_strRecordBasePath + RecordExtension, &m_strRecordFailure);
    if (m_pFileWriter)
    {
        AddToGraph(m_pFileWriter->GetElement());
        if (m_pMediaEvents)
            m_pMediaEvents->SetWatch(m_pFileWriter->GetErrorWatch());
        m_pFileWriter->SetOnSettled([this] {
            QMetaObject::invokeMethod(&m_notifier, [this] { OnWriterSettled(); }, Qt::QueuedConnection);
        });
    }

    int nWidth = 0;
    int nHeight = 0;
    GetPictureSize(nWidth, nHeight);
    const int nResult = ConfigureAsfWriter(m_pFileWriter.get(), nWidth, nHeight, RecordFramesPerSecond, RecordBitRate,
                                           m_pAudioCapture ? 1 : 0);
    if (nResult == CaptureNoEncoder)
        m_strRecordFailure = QCoreApplication::translate("Talwick", "the video or sound encoder is not installed");
    if (nResult != CaptureOk)
        return nResult;

    GstElement* pWriter = m_pFileWriter->GetElement();
    if (m_pAudioCapture && gst_element_link_pads(m_pAudioCapture.get(), nullptr, pWriter, "audio"))
        ParkAudioCapture(false);
    // The camera's frames go to the file and, unprocessed, to the picture; each branch has
    // its own thread, so that neither holds up the other.
    const CGstElementPtr pSplitter = MakeElement("tee", SplitterName);
    const CGstElementPtr pQueue = MakeElement("queue", PreviewQueueName);
    const CGstElementPtr pConverter = MakeElement("videoconvert", ConverterName);
    for (GstElement* pStage : {pSplitter.get(), pQueue.get(), pConverter.get()})
    {
        if (AddToGraph(pStage) != CaptureOk)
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

int CCaptureEngine::ConfigureAsfWriter(CAsfWriter* pWriter, int nWidth, int nHeight, int nFramesPerSecond,
                                       int nBitRate, int nAudio)
{
    if (!pWriter)
        return CaptureNoWriter;
    return pWriter->Configure(nWidth, nHeight, nFramesPerSecond, nBitRate, nAudio == 1);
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

int CCaptureEngine::IsRecording() const
{
    return m_pFileWriter && !m_pFileWriter->IsFinished() ? 1 : 0;
}

// A frozen pipeline holds data in its sinks until it plays: the end of the file must get
// through.
void CCaptureEngine::PlayIfPaused()
{
    GstState state = GST_STATE_NULL;
    if (m_pGraph && gst_element_get_state(m_pGraph.get(), &state, nullptr, 0) != GST_STATE_CHANGE_FAILURE
        && state == GST_STATE_PAUSED)
        gst_element_set_state(m_pGraph.get(), GST_STATE_PLAYING);
}

void CCaptureEngine::FinishRecording()
{
    if (!m_pFileWriter || m_pFileWriter->IsFinished())
        return;
    PlayIfPaused();
    const bool bOk = m_pFileWriter->Finish();
    if (!bOk)
        m_strRecordFailure = m_pFileWriter->GetFailure();
    m_finishTimer.stop();
    if (std::function<void(bool, bool)> onFinished = std::exchange(m_onRecordingFinished, {}))
        onFinished(bOk, true);
}

int CCaptureEngine::EndRecording(std::function<void(bool, bool)> onFinished)
{
    if (!IsRecording() || m_onRecordingFinished)
        return CaptureNoWriter;
    m_onRecordingFinished = std::move(onFinished);
    PlayIfPaused();
    m_pFileWriter->BeginFinish();
    m_finishTimer.start();
    if (m_pFileWriter->IsSettled())
        QMetaObject::invokeMethod(&m_notifier, [this] { CompleteRecording(); }, Qt::QueuedConnection);
    return CaptureOk;
}

void CCaptureEngine::OnWriterSettled()
{
    if (!m_pFileWriter || m_pFileWriter->IsFinished())
        return;
    if (m_pFileWriter->IsFinishing())
        CompleteRecording();
    else if (m_onWriterFailed)
        m_onWriterFailed();
}

void CCaptureEngine::CompleteRecording()
{
    m_finishTimer.stop();
    if (!m_pFileWriter || m_pFileWriter->IsFinished() || !m_onRecordingFinished)
        return;
    const bool bOk = m_pFileWriter->CompleteFinish();
    if (!bOk)
        m_strRecordFailure = m_pFileWriter->GetFailure();
    std::exchange(m_onRecordingFinished, {})(bOk, false);
}

// ---- Zoom and threshold ----------------------------------------------------------------

double CCaptureEngine::GetZoom()
{
    if (m_pZoomControl)
        m_pZoomControl->GetZoomFactor(&m_dZoom);
    return m_dZoom;
}

int CCaptureEngine::ZoomIn()
{
    if (!m_pZoomControl)
        return 0;
    m_pZoomControl->GetZoomFactor(&m_dZoom);
    if (m_dZoom >= ZoomLargest)
        return 0;
    m_dZoom += ZoomStep;
    m_pZoomControl->SetZoomFactor(m_dZoom);
    ShowView();
    return 1;
}

int CCaptureEngine::ZoomOut()
{
    if (!m_pZoomControl)
        return 0;
    m_pZoomControl->GetZoomFactor(&m_dZoom);
    if (m_dZoom <= ZoomNone)
        return 0;
    m_dZoom -= ZoomStep;
    m_pZoomControl->SetZoomFactor(m_dZoom);
    ShowView();
    return 1;
}

int CCaptureEngine::ResetZoom()
{
    if (!m_pZoomControl)
        return 0;
    m_pZoomControl->SetZoomFactor(ZoomNone);
    m_view = CZoomView{};
    KeepViewCentre();
    ShowView();
    return 1;
}

int CCaptureEngine::SetContrastZoom()
{
    if (!m_pZoomControl)
        return 0;
    m_pZoomControl->SetZoomFactor(ZoomContrast);
    ShowView();
    return 1;
}

int CCaptureEngine::SetThresholdMode(int nMode)
{
    if (nMode < 0 || nMode > ThresholdModeLast || !m_pThresholdControl)
        return 0;
    m_pThresholdControl->SetMode(nMode);
    return 1;
}

int CCaptureEngine::SetThresholdInvert(int nInvert)
{
    if (!m_pThresholdControl)
        return 0;
    m_pThresholdControl->SetInvert(nInvert);
    return 1;
}

// ---- Snapshot --------------------------------------------------------------------------

CZoomView CCaptureEngine::GetView() const
{
    return CZoomView{DisplayZoom(), m_view.dCentreX, m_view.dCentreY}.Clamped();
}

void CCaptureEngine::CreateVideoWindow()
{
    m_pVideoWindow = new CVideoWindow;
    m_pVideoWindow->SetColourPair(ColourPairs()[m_nColourPair]);
    m_pVideoWindow->SetReadingGuide(m_guide);
    ShowSpokenWord();
    // Dragging moves the picture with the pointer: the view goes the other way.
    QObject::connect(m_pVideoWindow, &CVideoWindow::Dragged, &m_notifier,
                     [this](double dX, double dY) { PanBy(-dX, -dY); });
}

void CCaptureEngine::ShowView()
{
    if (m_pVideoWindow)
        m_pVideoWindow->SetView(GetView());
}

bool CCaptureEngine::ShowViewIfChanged(const CZoomView& view)
{
    const CZoomView shown = GetView();
    m_view = view;
    if (GetView() == shown)
        return false;
    KeepViewCentre();
    ShowView();
    return true;
}

void CCaptureEngine::SetColourPair(std::size_t nPair)
{
    if (nPair >= ColourPairs().size())
        return;
    m_nColourPair = nPair;
    if (m_pUserSettings)
        m_pUserSettings->SetColourPair(static_cast<int>(nPair));
    if (m_pVideoWindow)
        m_pVideoWindow->SetColourPair(ColourPairs()[nPair]);
    SetReadingGuide(m_guide);
}

void CCaptureEngine::SetReadingGuide(const CReadingGuide& guide)
{
    if (m_pUserSettings
        && (guide.bLine != m_guide.bLine || guide.bStrip != m_guide.bStrip || guide.dPosition != m_guide.dPosition
            || guide.dStripHeight != m_guide.dStripHeight))
        m_pUserSettings->SetGuide({guide.bLine, guide.bStrip, guide.dPosition, guide.dStripHeight});
    m_guide = guide;
    m_guide.colour = ColourPairs()[m_nColourPair].text;
    m_guide.edge = ColourPairs()[m_nColourPair].paper;
    if (m_pVideoWindow)
        m_pVideoWindow->SetReadingGuide(m_guide);
    ShowSpokenWord();
}

QImage CCaptureEngine::CopyPageForReading() const
{
    CPendingFrame frame = NewestFrame();
    frame.view = CZoomView{};
    frame.pair = ColourPairs()[0];
    return FramePicture(FinishFrame(frame).get());
}

void CCaptureEngine::SetSpokenWord(const QRectF& box)
{
    m_spokenWord = box;
    // The reader's eyes follow the voice: a word out of sight brings the view to it.
    if (!box.isEmpty() && !IsInView(box, GetView()))
        ShowViewIfChanged(CZoomView{DisplayZoom(), box.center().x(), box.center().y()});
    ShowSpokenWord();
}

void CCaptureEngine::ShowSpokenWord()
{
    if (m_pVideoWindow)
        m_pVideoWindow->SetSpokenWord({m_spokenWord, m_guide.colour, m_guide.edge});
}

void CCaptureEngine::KeepViewCentre()
{
    if (m_pUserSettings)
        m_pUserSettings->SetViewCentre({m_view.dCentreX, m_view.dCentreY});
}

void CCaptureEngine::SetUserSettings(std::shared_ptr<CUserSettings> pSettings)
{
    // Taken before they are kept again: what was just read is not written back.
    m_pUserSettings.reset();
    if (pSettings)
    {
        const int nPair = pSettings->GetColourPair(static_cast<int>(m_nColourPair));
        SetColourPair(nPair < static_cast<int>(ColourPairs().size()) ? static_cast<std::size_t>(nPair) : m_nColourPair);
        const CGuideSettings kept =
            pSettings->GetGuide({m_guide.bLine, m_guide.bStrip, m_guide.dPosition, m_guide.dStripHeight});
        CReadingGuide guide = m_guide;
        guide.bLine = kept.bLine;
        guide.bStrip = kept.bStrip;
        guide.dPosition = kept.dPosition;
        // Within the guide's own bounds: a hand-edited file may hold any height.
        guide.dStripHeight = std::clamp(kept.dStripHeight, CReadingGuide::kSmallestStrip, CReadingGuide::kLargestStrip);
        SetReadingGuide(guide);
        const QPointF centre = pSettings->GetViewCentre({m_view.dCentreX, m_view.dCentreY});
        m_view.dCentreX = centre.x();
        m_view.dCentreY = centre.y();
        ShowView();
    }
    m_pUserSettings = std::move(pSettings);
}

bool CCaptureEngine::PanBy(double dViewsX, double dViewsY)
{
    // From where the view is, not from a centre asked for at a larger zoom.
    return ShowViewIfChanged(GetView().PannedBy(dViewsX, dViewsY));
}

bool CCaptureEngine::CentreView()
{
    return ShowViewIfChanged(CZoomView{});
}

double CCaptureEngine::DisplayZoom() const
{
    double dZoom = 1.0;
    if (m_bWindowZooms && m_pZoomControl)
        m_pZoomControl->GetZoomFactor(&dZoom);
    return dZoom;
}

CPendingFrame CCaptureEngine::NewestFrame() const
{
    return {m_pGrabber ? m_pGrabber->GetStore()->Newest() : CGstSamplePtr(), GetView(), ColourPairs()[m_nColourPair]};
}

CFrameBlock CCaptureEngine::CopyCurrentFrame() const
{
    CFrameBlock block;
    const CGstSamplePtr pFrame = FinishFrame(NewestFrame());
    const long nSize = CFrameGrabber::BlockSize(pFrame.get());
    if (nSize <= 0)
        return block;
    block.pBytes.reset(new (std::nothrow) unsigned char[static_cast<size_t>(nSize)]);
    if (!block.pBytes)
        return block;
    block.nSize = nSize;
    CFrameGrabber::CopyBlock(pFrame.get(), block.pBytes.get(), nSize);
    return block;
}

int CCaptureEngine::GetFrameFormat(int& nWidth, int& nHeight, BitmapInfoHeader& header) const
{
    if (!m_pGrabber)
        return CaptureNoObject;
    return m_pGrabber->GetConnectedFormat(nWidth, nHeight, header) ? CaptureOk : CaptureNoFormat;
}

int CCaptureEngine::GrabFrame(CDibImage* pImage) const
{
    if (!pImage || !m_pGrabber)
        return 0;
    return CFrameGrabber::CopyPicture(FinishFrame(NewestFrame()).get(), *pImage, CSnapshotWriter::kDpi) ? 1 : 0;
}

int CCaptureEngine::SaveSnapshot(const QString& strPath, CSaveError* pError) const
{
    CSaveError error;
    const CGstSamplePtr pFrame = FinishFrame(NewestFrame());
    const int nSaved = CSnapshotWriter::Save(pFrame.get(), QFile::encodeName(strPath).toStdString(), error);
    if (!nSaved && pError)
        *pError = error;
    return nSaved;
}

void CCaptureEngine::SaveSnapshotLater(const QString& strPath, CSnapshotWriter::Saved onSaved)
{
    m_snapshotWriter.Write(NewestFrame(), QFile::encodeName(strPath).toStdString(), std::move(onSaved));
}
