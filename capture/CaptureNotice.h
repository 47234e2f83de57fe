#pragma once

#include <QLoggingCategory>
#include <QString>

struct CStepResult;

// The log category of the camera's failures: snapshots, recordings, the picture's pipeline.
Q_DECLARE_LOGGING_CATEGORY(lcCapture)

// Tells the user (on screen, to screen readers and in the log) that strWhat failed in the
// step of result, with its reason: "Recording not started: creating the recording failed:
// Not a directory".
void ReportCaptureFailure(const QString& strWhat, const CStepResult& result);
