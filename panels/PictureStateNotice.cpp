#include "PictureStateNotice.h"

#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "CaptureResult.h"
#include "CaptureSession.h"
#include "PictureTurn.h"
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
    ChooseColourPairAndTell(engine, (engine.GetColourPair() + 1) % ColourPairs().size());
}

void ChooseColourPairAndTell(CCaptureEngine& engine, std::size_t nPair)
{
    engine.SetColourPair(nPair);
    ReportState(lcCapture(), ColourPairName(engine.GetColourPair()));
}

namespace {

// Switches one part of the reading guide and tells whether it is on.
void SwitchGuideAndTell(CCaptureEngine& engine, bool CReadingGuide::*pPart, const char* pszOn, const char* pszOff)
{
    CReadingGuide guide = engine.GetReadingGuide();
    guide.*pPart = !(guide.*pPart);
    engine.SetReadingGuide(guide);
    ReportState(lcCapture(), QCoreApplication::translate("Talwick", guide.*pPart ? pszOn : pszOff));
}

} // namespace

void SwitchReadingLineAndTell(CCaptureEngine& engine)
{
    SwitchGuideAndTell(engine, &CReadingGuide::bLine, QT_TRANSLATE_NOOP("Talwick", "Reading line on"),
                       QT_TRANSLATE_NOOP("Talwick", "Reading line off"));
}

void SwitchReadingStripAndTell(CCaptureEngine& engine)
{
    SwitchGuideAndTell(engine, &CReadingGuide::bStrip, QT_TRANSLATE_NOOP("Talwick", "Reading strip on"),
                       QT_TRANSLATE_NOOP("Talwick", "Reading strip off"));
}

// A frozen picture is the frame it froze, which no turn reaches: the picture runs again, so
// that what is shown and saved is turned as the user asked.
void ThawToShowTurn(CCaptureEngine& engine)
{
    CCaptureSession& session = engine.GetSession();
    if (!session.IsFrozen())
        return;
    const CStepResult result = session.SetFrozen(false);
    if (result.Failed())
        ReportCaptureFailure(QCoreApplication::translate("Talwick", "The turned picture does not run"), result);
}

void TurnAndTell(CCaptureEngine& engine)
{
    const CCameraTurn turn = QuarterTurnedOn(engine.GetTurn());
    if (!engine.SetTurn(turn)) {
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "Not turned: the picture cannot change its shape while it is recorded"));
        return;
    }
    ThawToShowTurn(engine);
    static const char* const kTold[] = {
        QT_TRANSLATE_NOOP("Talwick", "Upright"),
        QT_TRANSLATE_NOOP("Talwick", "Turned a quarter clockwise"),
        QT_TRANSLATE_NOOP("Talwick", "Turned upside down"),
        QT_TRANSLATE_NOOP("Talwick", "Turned a quarter anticlockwise"),
    };
    ReportState(lcCapture(), QCoreApplication::translate("Talwick", kTold[turn.nQuarterTurns]));
}

void MirrorAndTell(CCaptureEngine& engine)
{
    const CCameraTurn turn = MirrorSwitched(engine.GetTurn());
    engine.SetTurn(turn);
    ThawToShowTurn(engine);
    ReportState(lcCapture(), turn.bMirror ? QCoreApplication::translate("Talwick", "Mirror on")
                                          : QCoreApplication::translate("Talwick", "Mirror off"));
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
