/*
 * Turns a key event into a move of the magnified view, and says why when the view stayed put. The
 * modifiers are checked first, then the key picks an offset, and a refused PanBy leads to the
 * explanation.
 */
#include "PanKeys.h"

#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

constexpr double kStep = 0.1;   // of the view's width or height

// Tells why the view did not move.
void TellUnmoved(const CCaptureEngine& engine)
{
    if (engine.GetView().dFactor <= 1.0)
        ReportState(lcCapture(), QCoreApplication::translate("Talwick", "Zoom in to move over the page"));
    else
        ReportState(lcCapture(), QCoreApplication::translate("Talwick", "Edge of the page"));
}

} // namespace

bool PanByKey(CCaptureEngine& engine, const QKeyEvent& key, bool bArrowsAlone)
{
    // Arrows on the numeric keypad carry KeypadModifier; with it dropped they count as plain
    // arrows.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return false;
    // This covers Home too: without Shift it is taken only where bArrowsAlone is set.
    if (modifiers == Qt::NoModifier && !bArrowsAlone)
        return false;
    double dX = 0.0;
    double dY = 0.0;
    switch (key.key()) {
    case Qt::Key_Left: dX = -kStep; break;
    case Qt::Key_Right: dX = kStep; break;
    case Qt::Key_Up: dY = -kStep; break;
    case Qt::Key_Down: dY = kStep; break;
    case Qt::Key_Home:
        engine.GetPicture().CentreView();
        if (engine.GetView().dFactor <= 1.0)
            TellUnmoved(engine);
        else
            ReportState(lcCapture(), QCoreApplication::translate("Talwick", "Centre of the page"));
        return true;
    default:
        return false;
    }
    if (!engine.GetPicture().PanBy(dX, dY))
        TellUnmoved(engine);
    return true;
}
