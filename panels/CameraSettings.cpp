#include "CameraSettings.h"

#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "UserNotice.h"

#include <QCoreApplication>

void ShowCameraSettings(CCaptureEngine& engine, QWidget* pOwner)
{
    const int nResult = engine.ShowDevicePropertyPages(pOwner);
    if (nResult >= 0)
        return;
    QString strDisplayName;
    QString strFriendlyName;
    if (nResult == CaptureNoControls
        && engine.GetVideoDeviceName(engine.GetCurrentVideoDevice(), strDisplayName, strFriendlyName)) {
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "The camera %1 has no settings to change").arg(strFriendlyName));
        return;
    }
    ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "Camera settings: no camera is in use"));
}
