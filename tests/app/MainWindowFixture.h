#pragma once

#include "MainWindow.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The real main window, with what the tests need to see: the commands it is sent, the
// ticks of its start-up timer, its folder listings and the lost-camera reports it handles.
class CObservedDlg : public CMainWindow
{
public:
    void OnCommand(int nId) override;
    void ListCaptureFolder(const std::string& folder) override;
    // Public, so that a test can deliver a timer tick itself.
    void OnTimer(int nIdEvent) override;

    std::vector<int> m_commands;
    int m_nStartupTicks = 0;
    int m_nFolderListings = 0;
    int m_nDeviceLost = 0;

protected:
    bool event(QEvent* pEvent) override;
};

// Runs the main window as the application does, in a temporary working folder, with the
// virtual cameras the test plugs in before Start.
class MainWindowTest : public testing::Test
{
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    // Creates and shows the main window; its initialisation starts the first preview.
    void Start();
    // True once the video window paints a frame after this call.
    bool WaitForFrame();
    // The display name (device path) of the engine's selected camera; empty without one.
    QString CurrentCamera() const;
    // True when every listed control of the panel is enabled (false: every one disabled).
    static bool AllEnabled(const CDialogBase& panel, std::initializer_list<int> ids, bool bEnabled);
    bool Is2DReady() const;
    bool Is3DReady() const;
    QWidget* Control(int nId) const { return m_pDlg->GetDlgItem(nId); }
    // A key pressed on the main window (or on the control given).
    void Press(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* pTarget = nullptr);

    CTemporaryWorkingFolder m_workingFolder;
    std::unique_ptr<CObservedDlg> m_pDlg;
};

// The 2D panel's camera buttons and the 3D panel's sixteen buttons.
inline constexpr std::initializer_list<int> k2DButtons = {1033, 1030, 1031, 1000, 1037, 1032, 1034, 1036, 1035, 1071};
inline constexpr std::initializer_list<int> k3DButtons = {1030, 1031, 1032, 1047, 1048, 1038, 1041, 1042,
                                                          1040, 1049, 1033, 1035, 1034, 1036, 1045, 1050};
