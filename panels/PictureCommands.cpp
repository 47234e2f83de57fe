/*
 * Maps each command to a change of the picture model, then reports the model's own text. The text
 * is fetched after the change, so it describes the result.
 */
#include "PictureCommands.h"

#include "CaptureNotice.h"
#include "PictureModel.h"
#include "UserNotice.h"

bool RunPictureCommand(CPictureModel& picture, EPictureCommand command)
{
    switch (command) {
    case EPictureCommand::ZoomIn:
    case EPictureCommand::ZoomOut: {
        const bool bChanged = command == EPictureCommand::ZoomIn ? picture.ZoomIn() : picture.ZoomOut();
        if (bChanged)
            ReportState(lcCapture(), picture.ZoomText());
        return bChanged;
    }
    case EPictureCommand::ZoomReset: {
        // Told even when it was there: the user asked where the picture is.
        const bool bChanged = picture.ResetZoom();
        ReportState(lcCapture(), picture.ZoomText());
        return bChanged;
    }
    // Contrast and inversion count as changed without a check, unlike the zooms.
    case EPictureCommand::Contrast:
        picture.StepContrast();
        ReportState(lcCapture(), picture.ContrastText());
        return true;
    case EPictureCommand::Invert:
        picture.SetInverted(!picture.IsInverted());
        ReportState(lcCapture(), picture.InvertText());
        return true;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return false;
}
