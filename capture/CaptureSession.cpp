/*
 * Leads the capture engine through the ordered steps of preview, freezing, format changes and
 * recording, and reports which step failed. RunPreview is the common path of building, placing and
 * running, used to start or switch a camera and to return from a recording. Starting a recording
 * replaces the preview's chain with a recording chain; its end, requested or caused by a failing
 * writer, goes through StopRecording and OnRecordingEnded. Three flags, for frozen, recording and
 * finishing, hold the state, and signals announce its changes.
 */
#include "CaptureSession.h"

#include "CaptureEngine.h"
#include "CaptureNotice.h"
#include "UserNotice.h"

#include <QCoreApplication>

namespace
{
constexpr const char* RecordExtension = ".wmv";

CStepResult Failure(ECaptureStep eStep, int nResult, const QString& strReason = {})
{
    return {eStep, nResult, strReason};
}

// Every way in and out of a frozen picture is told, not only the buttons' own.
void TellFrozen(bool bFrozen)
{
    ReportState(lcCapture(), bFrozen ? QCoreApplication::translate("Talwick", "Frozen") : QCoreApplication::translate("Talwick", "Live"));
}
}

QString CStepResult::StepText() const
{
    switch (eStep)
    {
    case ECaptureStep::None: return {};
    case ECaptureStep::CreatePipeline: return QCoreApplication::translate("Talwick", "creating the picture's pipeline");
    case ECaptureStep::SelectCamera: return QCoreApplication::translate("Talwick", "opening the camera");
    case ECaptureStep::BuildPreview: return QCoreApplication::translate("Talwick", "building the picture's chain");
    case ECaptureStep::BuildRecording: return QCoreApplication::translate("Talwick", "creating the recording");
    case ECaptureStep::PlaceVideo: return QCoreApplication::translate("Talwick", "placing the picture");
    case ECaptureStep::Run: return QCoreApplication::translate("Talwick", "starting the picture");
    case ECaptureStep::Pause: return QCoreApplication::translate("Talwick", "freezing the picture");
    case ECaptureStep::ChangeFormat: return QCoreApplication::translate("Talwick", "changing the camera's format");
    }
    return {};
}

// The engine is held by reference and must outlive the session. The handler captures this, so the
// recorder must not call it after the session is gone.
CCaptureSession::CCaptureSession(CCaptureEngine& engine) : m_engine(engine)
{
    // A writer that fails while it records (a full disk) ends its recording at once.
    m_engine.GetRecorder().SetWriterFailedHandler([this] { StopRecording(); });
}

// Stops at the first step that fails and leaves the earlier ones as they are; cleaning up is up to
// the caller.
CStepResult CCaptureSession::RunPreview(QWidget* pHost, int nMode)
{
    int nResult = m_engine.BuildPreview();
    if (nResult < 0)
        return Failure(ECaptureStep::BuildPreview, nResult);
    // Without a host the picture waits to be placed by whoever gives it one.
    nResult = pHost ? m_engine.PlaceVideoWindow(pHost, nMode) : CaptureOk;
    if (nResult < 0)
        return Failure(ECaptureStep::PlaceVideo, nResult);
    nResult = m_engine.Run();
    if (nResult < 0)
        return Failure(ECaptureStep::Run, nResult);
    SetLive();
    return {};
}

// Records that the picture runs again without touching the engine, so it belongs after a
// successful Run. Silent when the picture was not frozen, which keeps ordinary starts from being
// announced.
void CCaptureSession::SetLive()
{
    if (!m_bFrozen)
        return;
    m_bFrozen = false;
    TellFrozen(false);
    emit FrozenChanged(false);
}

CStepResult CCaptureSession::StartCamera(int nIndex, QWidget* pHost, int nMode, QObject* pEventWindow)
{
    m_engine.CreatePipeline();
    if (!m_engine.GetPipeline())
        return Failure(ECaptureStep::CreatePipeline, CaptureNoObject);
    int nResult = m_engine.SelectVideoDevice(nIndex);
    CStepResult result = nResult < 0 ? Failure(ECaptureStep::SelectCamera, nResult) : CStepResult{};
    if (!result.Failed())
    {
        m_engine.SetEventWindow(pEventWindow);
        result = RunPreview(pHost, nMode);
    }
    // Only a refused start gives up the pipeline; after a failure in a later-created step before
    // it, the pipeline stays.
    if (result.eStep == ECaptureStep::Run)
        m_engine.ReleasePipeline();
    return result;
}

CStepResult CCaptureSession::SwitchCamera(int nIndex, QWidget* pHost, int nMode)
{
    // The old camera is stopped before the new one is selected. If the selection fails, this
    // returns with the picture stopped.
    m_engine.Stop();
    const int nResult = m_engine.SelectVideoDevice(nIndex);
    if (nResult < 0)
        return Failure(ECaptureStep::SelectCamera, nResult);
    return RunPreview(pHost, nMode);
}

void CCaptureSession::ApplyFormat(const CCaptureFormat& format, const QString& strCamera)
{
    bool bChanged = false;
    const CStepResult result = m_engine.ApplyFormat(format, strCamera, bChanged);
    // An unchanged format that did not fail needs neither a message nor a signal.
    if (bChanged || result.Failed())
        OnFormatRestarted(result);
}

void CCaptureSession::OnFormatRestarted(const CStepResult& result)
{
    // A failure in this step means the old format still applies, so FormatChanged is not emitted.
    // A failure in a later step is reported but still emits it.
    if (result.eStep == ECaptureStep::ChangeFormat)
    {
        ReportCaptureFailure(tr("Format not changed"), result);
        return;
    }
    // From here on the camera has the new format, whether the picture runs or not.
    if (result.Failed())
        ReportCaptureFailure(tr("The picture did not restart at the new format"), result);
    else
        SetLive();
    emit FormatChanged();
}

void CCaptureSession::ToggleFrozen()
{
    const CStepResult result = SetFrozen(!m_bFrozen);
    if (result.Failed())
        ReportCaptureFailure(tr("Freeze"), result);
}

CStepResult CCaptureSession::SetFrozen(bool bFrozen)
{
    const int nResult = bFrozen ? m_engine.Pause() : m_engine.Run();
    // The flag changes only after the engine has accepted the step, so a refused pause leaves the
    // session live.
    if (nResult < 0)
        return Failure(bFrozen ? ECaptureStep::Pause : ECaptureStep::Run, nResult);
    // Asking for the present state again still reaches the engine but is not announced twice.
    if (m_bFrozen != bFrozen)
    {
        m_bFrozen = bFrozen;
        TellFrozen(bFrozen);
        emit FrozenChanged(bFrozen);
    }
    return {};
}

CStepResult CCaptureSession::StartRecording(const QString& strBasePath, QWidget* pHost, int nMode)
{
    if (m_bRecording)
        return Failure(ECaptureStep::BuildRecording, CaptureFailed, tr("a recording is running"));
    // The preview must stop and its chains must go before the recording chain is built in their
    // place.
    m_engine.Stop();
    m_engine.RemoveCaptureChains();
    // Without a microphone the recording has no sound; it still records.
    if (m_engine.SelectAudioDevice(0) != CaptureOk)
        qCInfo(lcCapture) << "Recording without sound: no microphone could be opened";
    m_engine.SetRecordBaseName(strBasePath);
    const int nResult = m_engine.BuildRecording();
    if (nResult < 0)
    {
        // Read before the calls below work on the engine again, so that the text is the one of
        // this attempt.
        const QString strReason = m_engine.GetRecorder().GetFailure();
        // The preview comes back as it was; the writer's empty file goes with its chain.
        m_engine.RemoveCaptureChains();
        // The result is dropped on purpose of the return below: the caller is told why the
        // recording failed, not how the preview fared.
        RunPreview(pHost, nMode);
        return Failure(ECaptureStep::BuildRecording, nResult, strReason);
    }
    // Set once the chain is built. If placing or running then fails, the recording still counts as
    // running, and StopRecording can end it.
    m_bRecording = true;
    m_strRecordingPath = strBasePath + RecordExtension;
    const int nPlaced = pHost ? m_engine.PlaceVideoWindow(pHost, nMode) : CaptureOk;
    if (nPlaced < 0)
        return Failure(ECaptureStep::PlaceVideo, nPlaced);
    const int nRun = m_engine.Run();
    if (nRun < 0)
        return Failure(ECaptureStep::Run, nRun);
    SetLive();
    return {};
}

void CCaptureSession::StopRecording()
{
    // A writer failure and a user's stop can both arrive; the finishing flag lets only the first
    // one end the recording.
    if (!m_bRecording || m_bFinishing)
        return;
    m_bFinishing = true;
    // When End cannot begin, the ending is handled here as a failure, so the flags are still
    // cleared and RecordingFinished is still emitted.
    if (m_engine.GetRecorder().End([this](bool bOk, bool bTornDown) { OnRecordingEnded(bOk, bTornDown); }) < 0)
        OnRecordingEnded(false, false);
}

void CCaptureSession::OnRecordingEnded(bool bOk, bool bTornDown)
{
    // Cleared before the signal below, so a receiver may start the next recording at once;
    // StartRecording refuses while this flag is set.
    m_bRecording = false;
    m_bFinishing = false;
    // Fetched before the chains are removed and the preview is rebuilt.
    const QString strError = bOk ? QString() : m_engine.GetRecorder().GetFailure();
    // A stop or tear-down that finished the file rebuilds the pipeline itself.
    if (!bTornDown)
    {
        m_engine.Stop();
        m_engine.RemoveCaptureChains();
        // A null owner is fine: RunPreview then skips the placing.
        RunPreview(m_engine.GetVideoOwner(), -1);
    }
    // Comes last, when the preview has already been started again if that was this method's task.
    emit RecordingFinished(bOk, m_strRecordingPath, strError);
}
