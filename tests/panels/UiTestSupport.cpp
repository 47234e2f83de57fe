#include "UiTestSupport.h"

#include "CaptureEngine.h"
#include "StereoCameraComponent.h"
#include "VideoWindow.h"
#include "VirtualDevices.h"

#include <QAccessible>
#include <QFile>
#include <QPointer>

#include <algorithm>

#include <csignal>

int IndexOfCamera(CCaptureEngine& engine, const char* pszName)
{
    const int nCount = engine.EnumVideoDevices();
    for (int i = 0; i < nCount; ++i) {
        QString strDisplay, strFriendly;
        engine.GetVideoDeviceName(i, strDisplay, strFriendly);
        if (strFriendly == QString::fromUtf8(pszName))
            return i;
    }
    return -1;
}

int StartTestPreview(CCaptureEngine& engine, const char* pszName, QWidget* pHost)
{
    engine.CreatePipeline();
    if (const int nResult = engine.SelectVideoDevice(IndexOfCamera(engine, pszName)); nResult != CaptureOk)
        return nResult;
    engine.SetCaptureFormat(640, 480, 333333);
    if (const int nResult = engine.BuildPreview(); nResult != CaptureOk)
        return nResult;
    engine.PlaceVideoWindow(pHost, 0);
    return engine.Run();
}

bool WaitForVideoFrame(const CCaptureEngine& engine, const QWidget* pHost, int nMilliseconds)
{
    int nPainted = 0;
    QMetaObject::Connection connection;
    QPointer<CVideoWindow> pVideo;
    const bool bPainted = WaitFor(
        [&] {
            if (!pVideo || engine.GetVideoWindow() != pVideo) {
                QObject::disconnect(connection);
                nPainted = 0;
                pVideo = engine.GetVideoWindow();
                if (pVideo)
                    connection = QObject::connect(pVideo, &CVideoWindow::FramePainted, [&nPainted] { ++nPainted; });
            }
            return nPainted > 0 && (!pHost || (pVideo->parentWidget() == pHost && pVideo->isVisible()));
        },
        nMilliseconds);
    QObject::disconnect(connection);
    return bPainted;
}

void PlugCamera(const std::string& sPath, bool bPlugged)
{
    if (bPlugged)
        CVirtualDevices::AddCamera(sPath);
    else
        CVirtualDevices::RemoveCamera(sPath);
}

void PlugStereoCamera(const std::string& sPath, bool bPlugged)
{
    if (bPlugged)
        CVirtualDevices::AddStereoCamera(sPath);
    else
        CVirtualDevices::RemoveStereoCamera(sPath);
}

std::optional<std::int32_t> ReadStereoProperty(const std::string& sPath, std::uint32_t nPropertyId)
{
    const std::unique_ptr<IStereoDeviceLocator> pLocator = CreateStereoDeviceLocator();
    const std::unique_ptr<IStereoCameraControl> pControl = CreateStereoCameraControl();
    std::unique_ptr<CStereoDevice> pDevice;
    if (pLocator->FindDevice(sPath.c_str(), static_cast<int>(sPath.size()), &pDevice, nullptr) < 0)
        return std::nullopt;
    pControl->AttachDevice(pDevice.get());
    std::int32_t nValue = 0;
    if (pControl->GetProperty(&kStereoPropertySet, 1, &nValue, nullptr, &nPropertyId, 0) < 0)
        return std::nullopt;
    return nValue;
}

CTemporaryWorkingFolder::CTemporaryWorkingFolder()
    : m_previous(QDir::currentPath())
    , m_previousConfigHome(qgetenv("XDG_CONFIG_HOME"))
    , m_bHadConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    QDir::setCurrent(m_folder.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.filePath(QStringLiteral("config"))));
}

CTemporaryWorkingFolder::~CTemporaryWorkingFolder()
{
    QDir::setCurrent(m_previous);
    if (m_bHadConfigHome)
        qputenv("XDG_CONFIG_HOME", m_previousConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

bool ReadsAsAlert(QWidget* pWidget, const QString& strText)
{
    QAccessibleInterface* pInterface = pWidget ? QAccessible::queryAccessibleInterface(pWidget) : nullptr;
    return pInterface && pInterface->role() == QAccessible::AlertMessage
        && pInterface->text(QAccessible::Name) == strText && !pInterface->state().invisible;
}

CFileSizeLimit::CFileSizeLimit(rlim_t nBytes)
{
    m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    const rlimit limit{nBytes, m_previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

CFileSizeLimit::~CFileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousSignal);
}
