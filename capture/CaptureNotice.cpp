#include "CaptureNotice.h"

#include "CaptureSession.h"
#include "UserNotice.h"

#include <QCoreApplication>

Q_LOGGING_CATEGORY(lcCapture, "talwick.capture")

void ReportCaptureFailure(const QString& strWhat, const CStepResult& result)
{
    // "Format not changed: changing the camera's format failed: the camera offers no formats"
    const QString strText = result.strReason.isEmpty()
        ? QCoreApplication::translate("Talwick", "%1: %2 failed").arg(strWhat, result.StepText())
        : QCoreApplication::translate("Talwick", "%1: %2 failed: %3").arg(strWhat, result.StepText(), result.strReason);
    ReportFailure(lcCapture(), strText);
}
