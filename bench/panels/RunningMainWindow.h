#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class CDialogBase;
class CMainWindow;

// What the window benchmarks share: the real main window in the benchmark's own process, in a
// fresh working folder whose settings name a capture folder there, showing the virtual
// document camera at 1920 × 1080.

// Handles events until the condition holds or nMilliseconds passed; true when it held.
bool WaitFor(const std::function<bool()>& condition, int nMilliseconds = 20000);
// Clicks the dialog's button nId as the mouse would.
void Click(const CDialogBase& dialog, int nId);

class CRunningMainWindow
{
public:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    CRunningMainWindow();
    ~CRunningMainWindow();
    CRunningMainWindow(const CRunningMainWindow&) = delete;
    CRunningMainWindow& operator=(const CRunningMainWindow&) = delete;

    CMainWindow& Dlg() { return *m_pDlg; }
    const QString& Folder() const { return m_folder; }

private:
    QTemporaryDir m_workingFolder;
    QString m_folder;
    std::unique_ptr<CMainWindow> m_pDlg;
};
