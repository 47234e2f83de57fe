#pragma once

#include "CaptureName.h"
#include "ControlIds.h"
#include "DialogBase.h"
#include "IdleTime.h"

#include <ctime>

class CCaptureEngine;
enum class EPictureCommand;

// The full-screen control bar from template 142: a small topmost window over the
// full-screen picture with exit, the contrast cycle, zoom, snapshot and freeze; the wheel
// zooms. It fades out after six idle seconds and comes back on the next input with its fill
// half transparent, its buttons opaque: dark plates that keep the glyphs readable over a
// bright page. The main window creates a new one on each entry and places it; it deletes itself
// when its window is destroyed. Its contrast step, name counter and recording start afresh
// with each entry.
class CFullScreenBar : public CDialogBase
{
public:
    // Controls of template 142.
    static constexpr int IDC_EXIT = FullScreenBarControl::Exit;
    static constexpr int IDC_CONTRAST = FullScreenBarControl::Contrast;
    static constexpr int IDC_ZOOMIN = FullScreenBarControl::ZoomIn;
    static constexpr int IDC_ZOOMOUT = FullScreenBarControl::ZoomOut;
    static constexpr int IDC_CAPTURE = FullScreenBarControl::Capture;
    static constexpr int IDC_FREEZE = FullScreenBarControl::Freeze;
    static constexpr int IDC_RECORD = FullScreenBarControl::Record;
    static constexpr int IDC_READ = FullScreenBarControl::Read;   // never shown: reached only by its command

    // The fade-in/out timer and the timer of the fade-out's steps.
    static constexpr int kFadeTimer = 1;
    static constexpr int kFadeOutTimer = 2;

    // m_nFadeState.
    static constexpr int kFadeShown = 1;
    static constexpr int kFadeHidden = 0;
    static constexpr int kFadeClosing = 2;

    CFullScreenBar();

    // The main window's engine; not owned. Set once the window exists; the freeze button
    // follows the engine's freeze state from then on.
    void SetEngine(CCaptureEngine* pEngine);
    // The picture's keys without a button (HandlePictureKey), from the bar or the full-screen
    // picture; true when key was one of them.
    bool HandlePictureKey(const QKeyEvent& key);
    // Where the bar learns how long the user has been idle; the desktop's idle time by default.
    void SetIdleSource(CIdleSource idleSource) { m_idleSource = std::move(idleSource); }

    int GetFadeState() const { return m_nFadeState; }
    // The bar's fade: 0 invisible to 255 opaque. While it fades out the whole window fades;
    // shown again, only its fill is this transparent.
    int GetAlpha() const { return m_nAlpha; }
    // The opacity of the fill between the buttons: 255 until the bar first comes back.
    int GetFillAlpha() const { return m_nFillAlpha; }
    bool IsRecording() const { return m_bRecording != 0; }
    // True while the end of the bar's recording is on its way to the file.
    bool IsFinishingRecording() const { return m_bFinishing != 0; }

    void OnCommand(int nId) override;
    // Escape leaves full screen.
    bool PreTranslateMessage(const QKeyEvent& key, int nCtrlId) override;

protected:
    bool OnInitDialog() override;
    void OnTimer(int nIdEvent) override;
    void OnClose() override;
    void OnDestroy() override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void OnFadeTimer();
    void OnExit();
    void RunCommand(EPictureCommand command);
    void OnFreeze();
    void OnRecord();
    void StartRecording();
    void StopRecording();
    void OnRecordingFinished();
    void ShowFreeze(bool bFrozen);
    // Ends the fading for good: the bar is on its way out.
    void EndFading();
    // Moves the video back to the picture area and closes the full window, then the bar.
    void CloseFullScreen();
    void StartFadeOut();
    void FadeOutStep();
    void SetAlpha(int nAlpha);

    CCaptureEngine* m_pEngine = nullptr;
    CCaptureName m_captureName;      // snapshot and recording names, with their own counter
    int m_bRecording = 0;
    int m_bFinishing = 0;
    std::time_t m_tRecordStart = 0;
    int m_nFadeState = kFadeShown;
    int m_nAlpha = 255;
    int m_nFillAlpha = 255;
    int m_nFadeOutLevel = 0;         // the fade-out's next step: alpha × 100, counting down
    CIdleSource m_idleSource = GetDesktopIdleTime;
};
