#include "CaptureNotice.h"

#include "CaptureSession.h"
#include "UserNotice.h"

Q_LOGGING_CATEGORY(lcCapture, "talwick.capture")

void ReportCaptureFailure(const QString& strWhat, const CStepResult& result)
{
    QString strText = strWhat + QStringLiteral(": ") + result.StepText() + QStringLiteral(" failed");
    if (!result.strReason.isEmpty())
        strText += QStringLiteral(": ") + result.strReason;
    ReportFailure(lcCapture(), strText);
}
