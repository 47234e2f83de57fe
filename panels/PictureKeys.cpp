/*
 * Sorts picture keys into three groups tried in turn: single letters that act at once, the reading
 * guide's keys, and the panning keys. The first group that takes the key ends the search. Shift is
 * ignored for the first two groups, while PanByKey gets the original event and applies its own
 * modifier rules.
 */
#include "PictureKeys.h"

#include "CameraSettings.h"
#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "PanKeys.h"
#include "PictureStateNotice.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The reading guide's keys; true when key was one of them.
bool HandleGuideKey(CCaptureEngine& engine, int nKey, bool bCtrl)
{
    // A working copy: the moves and resizes below take effect only through SetReadingGuide.
    CReadingGuide guide = engine.GetPicture().GetReadingGuide();
    QString strTold;
    if (!bCtrl && nKey == Qt::Key_L) {
        SwitchReadingLineAndTell(engine);
        return true;
    }
    if (!bCtrl && nKey == Qt::Key_B) {
        SwitchReadingStripAndTell(engine);
        return true;
    }
    if (bCtrl && (nKey == Qt::Key_Up || nKey == Qt::Key_Down)) {
        if (!guide.bLine && !guide.bStrip)
            strTold = QCoreApplication::translate("Talwick", "Switch on the reading line (L) or strip (B) first");
        guide = guide.MovedBy(nKey == Qt::Key_Up ? -CReadingGuide::kStep : CReadingGuide::kStep);
    } else if (!bCtrl && (nKey == Qt::Key_BracketLeft || nKey == Qt::Key_BracketRight)) {
        guide = guide.StripResizedBy(nKey == Qt::Key_BracketLeft ? -CReadingGuide::kStep : CReadingGuide::kStep);
        // Adding 0.5 before the cast rounds to the nearest percent: a height of 0.125 gives 13,
        // where the cast alone would give 12.
        strTold = guide.bStrip ? QCoreApplication::translate("Talwick", "Reading strip %1% high")
                                     .arg(static_cast<int>(guide.dStripHeight * 100 + 0.5))
                               : QCoreApplication::translate("Talwick", "Switch on the reading strip (B) first");
    } else {
        return false;
    }
    engine.GetPicture().SetReadingGuide(guide);
    if (!strTold.isEmpty())
        ReportState(lcCapture(), strTold);
    return true;
}

} // namespace

bool HandlePictureKey(CCaptureEngine& engine, const QKeyEvent& key, bool bArrowsAlone)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool bCtrl = modifiers & Qt::ControlModifier;
    // With Ctrl held these letters are not taken, so Ctrl+P falls through both handlers below and
    // returns false.
    if (!bCtrl) {
        switch (key.key()) {
        case Qt::Key_P: NextColourPairAndTell(engine); return true;
        case Qt::Key_O: TurnAndTell(engine); return true;
        case Qt::Key_M: MirrorAndTell(engine); return true;
        case Qt::Key_K: {
            // Over the window the picture is in: the main window, or the full-screen one.
            QWidget* pOwner = engine.GetVideoOwner();
            ShowCameraSettings(engine, pOwner ? pOwner->window() : nullptr);
            return true;
        }
        default: break;
        }
    }
    // Ctrl with Up or Down can only be a guide key, since PanByKey refuses Ctrl.
    return HandleGuideKey(engine, key.key(), bCtrl) || PanByKey(engine, key, bArrowsAlone);
}
