/*
 * Applies one change to the engine's picture model per command, then reports text that matches the
 * new state. Turning and mirroring do more: a frozen session is set running between the change and
 * the report. A turn can be refused, in which case a failure is reported and the session is left
 * alone.
 */
#include "PictureStateNotice.h"

#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "CaptureResult.h"
#include "CaptureSession.h"
#include "PictureTurn.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QFileInfo>

void NextColourPairAndTell(CCaptureEngine& engine)
{
    engine.GetPicture().NextColourPair();
    ReportState(lcCapture(), engine.GetPicture().ColourPairText());
}

void ChooseColourPairAndTell(CCaptureEngine& engine, std::size_t nPair)
{
    engine.GetPicture().SetColourPair(nPair);
    ReportState(lcCapture(), engine.GetPicture().ColourPairText());
}

namespace {

// Switches one part of the reading guide and tells whether it is on.
void SwitchGuideAndTell(CCaptureEngine& engine, bool CReadingGuide::*pPart, const char* pszOn, const char* pszOff)
{
    // The guide is copied, changed and written back whole, so its other settings stay as they are.
    CReadingGuide guide = engine.GetPicture().GetReadingGuide();
    guide.*pPart = !(guide.*pPart);
    engine.GetPicture().SetReadingGuide(guide);
    // The two strings were only marked for translation by the callers; the lookup happens here.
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
    // A failure is reported here and not returned, so the caller still goes on to tell the new
    // turn or mirroring.
    const CStepResult result = session.SetFrozen(false);
    if (result.Failed())
        ReportCaptureFailure(QCoreApplication::translate("Talwick", "The turned picture does not run"), result);
}

void TurnAndTell(CCaptureEngine& engine)
{
    CPictureModel& picture = engine.GetPicture();
    // Tested before the thaw, so a refused turn leaves a frozen picture frozen.
    if (!picture.SetTurn(QuarterTurnedOn(picture.GetTurn()))) {
        ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "Not turned: the picture cannot change its shape while it is recorded"));
        return;
    }
    ThawToShowTurn(engine);
    ReportState(lcCapture(), picture.TurnText());
}

void MirrorAndTell(CCaptureEngine& engine)
{
    CPictureModel& picture = engine.GetPicture();
    // Mirroring keeps the picture's width and height, unlike a quarter turn, which swaps them.
    picture.SetTurn(MirrorSwitched(picture.GetTurn()));
    ThawToShowTurn(engine);
    ReportState(lcCapture(), picture.MirrorText());
}

void TellSaved(const QString& strPath)
{
    // The folder is left out to keep the notice short: /tmp/a/page.png is told as page.png.
    ReportState(lcCapture(), QCoreApplication::translate("Talwick", "Saved %1").arg(QFileInfo(strPath).fileName()));
}
