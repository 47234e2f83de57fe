#include "PictureStateNotice.h"

#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "UserNotice.h"

#include <QFileInfo>
#include <QLocale>

QString ZoomStateText(double dFactor)
{
    // At most two decimals, none that are zero: "Zoom 1.25×", "Zoom 2×".
    return QStringLiteral("Zoom %1\u00D7").arg(QLocale::c().toString(dFactor, 'g', 3));
}

QString ContrastStateText(int nStep)
{
    switch (nStep) {
    case 1: return QStringLiteral("Black and white");
    case 2: return QStringLiteral("Inverted");
    default: return QStringLiteral("Colour");
    }
}

void TellZoom(double dFactor)
{
    ReportState(lcCapture(), ZoomStateText(dFactor));
}

void ZoomAndTell(CCaptureEngine& engine, int (CCaptureEngine::*pCommand)())
{
    const double dBefore = engine.GetZoom();
    (engine.*pCommand)();
    if (engine.GetZoom() != dBefore)
        TellZoom(engine.GetZoom());
}

void TellContrast(int nStep)
{
    ReportState(lcCapture(), ContrastStateText(nStep));
}

void TellInvert(bool bInvert, int nStep)
{
    if (nStep == 1 || nStep == 2)
        ReportState(lcCapture(), bInvert ? QStringLiteral("Inverted") : QStringLiteral("Black and white"));
    else
        ReportState(lcCapture(), bInvert ? QStringLiteral("Invert on, for black and white")
                                         : QStringLiteral("Invert off"));
}

void TellSaved(const QString& strPath)
{
    ReportState(lcCapture(), QStringLiteral("Saved %1").arg(QFileInfo(strPath).fileName()));
}
