#include "PictureKeys.h"

#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "PanKeys.h"
#include "PictureStateNotice.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

QString OnOff(bool bOn, const char* pszOn, const char* pszOff)
{
    return QCoreApplication::translate("Talwick", bOn ? pszOn : pszOff);
}

// The reading guide's keys; true when key was one of them.
bool HandleGuideKey(CCaptureEngine& engine, int nKey, bool bCtrl)
{
    CReadingGuide guide = engine.GetReadingGuide();
    QString strTold;
    if (!bCtrl && nKey == Qt::Key_L) {
        guide.bLine = !guide.bLine;
        strTold = OnOff(guide.bLine, QT_TRANSLATE_NOOP("Talwick", "Reading line on"),
                        QT_TRANSLATE_NOOP("Talwick", "Reading line off"));
    } else if (!bCtrl && nKey == Qt::Key_B) {
        guide.bStrip = !guide.bStrip;
        strTold = OnOff(guide.bStrip, QT_TRANSLATE_NOOP("Talwick", "Reading strip on"),
                        QT_TRANSLATE_NOOP("Talwick", "Reading strip off"));
    } else if (bCtrl && (nKey == Qt::Key_Up || nKey == Qt::Key_Down)) {
        if (!guide.bLine && !guide.bStrip)
            strTold = QCoreApplication::translate("Talwick", "Switch on the reading line (L) or strip (B) first");
        guide = guide.MovedBy(nKey == Qt::Key_Up ? -CReadingGuide::kStep : CReadingGuide::kStep);
    } else if (!bCtrl && (nKey == Qt::Key_BracketLeft || nKey == Qt::Key_BracketRight)) {
        guide = guide.StripResizedBy(nKey == Qt::Key_BracketLeft ? -CReadingGuide::kStep : CReadingGuide::kStep);
        strTold = guide.bStrip ? QCoreApplication::translate("Talwick", "Reading strip %1% high")
                                     .arg(static_cast<int>(guide.dStripHeight * 100 + 0.5))
                               : QCoreApplication::translate("Talwick", "Switch on the reading strip (B) first");
    } else {
        return false;
    }
    engine.SetReadingGuide(guide);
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
    if (!bCtrl && key.key() == Qt::Key_P) {
        NextColourPairAndTell(engine);
        return true;
    }
    return HandleGuideKey(engine, key.key(), bCtrl) || PanByKey(engine, key, bArrowsAlone);
}
