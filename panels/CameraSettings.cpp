/*
 * Opens the two camera dialogs, one for the camera's controls and one for its capture format. Each
 * function first checks that there is something to change and otherwise reports why and returns.
 * The dialogs are shown with open(), which does not wait for the user, so whatever they need later
 * is moved into them or captured by the connection.
 */
#include "CameraSettings.h"

#include "CameraControls.h"
#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "CaptureSession.h"
#include "DevicePropertyDialog.h"
#include "FormatPropertyDialog.h"
#include "UserNotice.h"

#include <QCoreApplication>

void ShowCameraSettings(CCaptureEngine& engine, QWidget* pOwner)
{
    if (!engine.HasVideoDevice()) {
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "Camera settings: no camera is in use"));
        return;
    }
    std::unique_ptr<ICameraControls> pControls = engine.OpenKeptControls();
    // A null result and an empty list of controls end in the same message; the null test must come
    // first, since List() is called through the pointer.
    if (!pControls || pControls->List().empty()) {
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "The camera %1 has no settings to change")
                                       .arg(engine.GetCurrentCameraName()));
        return;
    }
    // The dialog keeps the controls until it closes.
    (new CDevicePropertyDialog(std::move(pControls), engine.GetCurrentCameraName(), pOwner))->open();
}

void ChooseCameraFormat(CCaptureEngine& engine, QWidget* pOwner)
{
    CCaptureSession& session = engine.GetSession();
    std::vector<CCaptureFormat> offered = engine.GetOfferedFormats();
    if (!engine.GetPipeline() || offered.empty()) {
        // The order decides which reason is told: with no pipeline the first one wins, even if
        // there is no camera either.
        QString strReason;
        if (!engine.GetPipeline())
            strReason = CCaptureSession::tr("no picture is running");
        else if (!engine.HasVideoDevice())
            strReason = CCaptureSession::tr("no camera is in use");
        else
            strReason = CCaptureSession::tr("the camera offers no formats");
        ReportCaptureFailure(CCaptureSession::tr("Format not changed"),
                             {ECaptureStep::ChangeFormat, CaptureNoControls, strReason});
        return;
    }
    CCaptureFormat current;
    engine.GetCaptureFormat(current.nWidth, current.nHeight, current.nFrameTime);
    auto* pDialog = new CFormatPropertyDialog(std::move(offered), current, pOwner);
    // The user may take a while: the answer is for this camera only, and reaches the session
    // only while it lives (the connection goes with it); accepted comes before the dialog is
    // deleted.
    QObject::connect(pDialog, &QDialog::accepted, &session,
                     [pDialog, pSession = &session, strCamera = engine.GetCurrentCameraId()] {
                         // The camera's id was copied when the dialog was made, so ApplyFormat
                         // receives the camera the formats were offered for, not whichever is
                         // current on acceptance.
                         pSession->ApplyFormat(pDialog->GetChosenFormat(), strCamera);
                     });
    pDialog->open();
}
