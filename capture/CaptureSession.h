#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CCaptureEngine;
struct CCaptureFormat;
class QWidget;

// The steps of the camera's sequences, to name the one that failed.
enum class ECaptureStep
{
    None,              // nothing failed
    CreatePipeline,
    SelectCamera,
    BuildPreview,
    BuildRecording,
    PlaceVideo,
    Run,
    Pause,
    ChangeFormat,
};

// The outcome of a sequence: the first step that failed with the engine's result code and
// the reason, or ECaptureStep::None when every step worked.
struct CStepResult
{
    ECaptureStep eStep = ECaptureStep::None;
    int nResult = 0;
    QString strReason;

    bool Failed() const { return eStep != ECaptureStep::None; }
    // "building the recording" … for the user's message.
    QString StepText() const;
};

// The camera's sequences, written once and used by every panel, the full-screen bar and the
// mode controller: starting and switching a camera, freezing, starting a recording and ending
// it without waiting. Keeps the one freeze state every button shows and tells every change.
// Lives beside its engine (CCaptureEngine::GetSession); UI thread only.
class CCaptureSession : public QObject
{
    Q_OBJECT

public:
    explicit CCaptureSession(CCaptureEngine& engine);

    // A new pipeline with camera nIndex of the latest enumeration, shown in pHost at placement
    // nMode, its events to pEventWindow, running. A pipeline that cannot run is released again,
    // so that a camera that cannot be opened does not report itself lost over and over.
    CStepResult StartCamera(int nIndex, QWidget* pHost, int nMode, QObject* pEventWindow);
    // Camera nIndex in place of the selected one, in the same pipeline, shown in pHost
    // (nMode -1 keeps the placement), running.
    CStepResult SwitchCamera(int nIndex, QWidget* pHost, int nMode);

    // The format the user chose for camera strCamera (a display name): when that camera is
    // still in use and the format is another, the picture restarts at it and then
    // FormatChanged follows. Every failure is told the user.
    void ApplyFormat(const CCaptureFormat& format, const QString& strCamera);

    // The picture frozen (the video keeps its last frame) or live.
    bool IsFrozen() const { return m_bFrozen; }
    // Freezes or thaws; on a failure the state stays as it was.
    CStepResult SetFrozen(bool bFrozen);
    // The Freeze button and key: freezes a live picture, thaws a frozen one, and tells the
    // user when that failed.
    void ToggleFrozen();

    // Starts recording into "<strBasePath>.wmv" with the first microphone, if there is one;
    // the camera's unprocessed picture shows in pHost at nMode meanwhile. When the recording
    // cannot start, the preview is back as it was and nothing records.
    CStepResult StartRecording(const QString& strBasePath, QWidget* pHost, int nMode);
    // Ends the running recording without waiting; the picture runs on. RecordingFinished tells
    // when the file is done, after which the preview is back.
    void StopRecording();
    // True from a started recording until RecordingFinished.
    bool IsRecording() const { return m_bRecording; }
    // True while a recording's end is on its way to the file.
    bool IsFinishing() const { return m_bFinishing; }

signals:
    void FrozenChanged(bool bFrozen);
    // The camera took a new format from its dialog; the picture runs at it unless a failure
    // was told.
    void FormatChanged();
    // The recording's file strPath is complete (bOk) or failed, for strError.
    void RecordingFinished(bool bOk, const QString& strPath, const QString& strError);

private:
    CStepResult RunPreview(QWidget* pHost, int nMode);
    void SetLive();
    void OnRecordingEnded(bool bOk, bool bTornDown);
    void OnFormatRestarted(const CStepResult& result);

    CCaptureEngine& m_engine;
    bool m_bFrozen = false;
    bool m_bRecording = false;
    bool m_bFinishing = false;
    QString m_strRecordingPath;
};
