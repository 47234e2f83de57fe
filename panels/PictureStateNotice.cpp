#include "PictureStateNotice.h"

#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

QString ZoomStateText(double dFactor)
{
    // At most two decimals, none that are zero: "Zoom 1.25×", "Zoom 2×".
    return QCoreApplication::translate("Talwick", "Zoom %1\u00D7").arg(QLocale::c().toString(dFactor, 'g', 3));
}

QString ContrastStateText(int nStep)
{
    switch (nStep) {
    case 1: return QCoreApplication::translate("Talwick", "Black and white");
    case 2: return QCoreApplication::translate("Talwick", "Inverted");
    default: return QCoreApplication::translate("Talwick", "Colour");
    }
}

void NextColourPairAndTell(CCaptureEngine& engine)
{
    const std::size_t nPair = (engine.GetColourPair() + 1) % ColourPairs().size();
    engine.SetColourPair(nPair);
    ReportState(lcCapture(), ColourPairName(nPair));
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
        ReportState(lcCapture(), bInvert ? QCoreApplication::translate("Talwick", "Inverted") : QCoreApplication::translate("Talwick", "Black and white"));
    else
        ReportState(lcCapture(), bInvert ? QCoreApplication::translate("Talwick", "Invert on, for black and white")
                                         : QCoreApplication::translate("Talwick", "Invert off"));
}

void TellSaved(const QString& strPath)
{
    ReportState(lcCapture(), QCoreApplication::translate("Talwick", "Saved %1").arg(QFileInfo(strPath).fileName()));
}
