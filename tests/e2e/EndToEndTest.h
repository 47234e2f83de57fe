#pragma once

#include "MainWindow.h"
#include "UiTestSupport.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

class CMediaLibrary;
class QListWidget;

// Talwick run as its main runs it, in a fresh working folder whose config.xml names a fresh
// capture folder, with a home and a trash of its own and the virtual document camera and
// stereo camera plugged in, in that order. Each Run is one start of the program: the
// scenario acts on the main window through its controls once it is up, and the window is
// closed as its close button closes it afterwards.
class EndToEndTest : public testing::Test
{
protected:
    EndToEndTest();
    ~EndToEndTest() override;

    // Starts the program's user interface, runs scenario on it and returns once the program
    // has quit.
    void Run(const std::function<void()>& scenario);

    // The running main window; only inside a scenario.
    CMainWindow& Dlg() const { return *m_pDlg; }
    QWidget* Control(int nId) const { return m_pDlg->GetDlgItem(nId); }
    QWidget* Control2D(int nId) const { return m_pDlg->m_p2DPanel->GetDlgItem(nId); }
    QWidget* Control3D(int nId) const { return m_pDlg->m_p3DPanel->GetDlgItem(nId); }
    // A left click in the middle of the control, or at a point of a widget, and a key
    // pressed on a widget (which gets the focus first). They reach the program as the user's
    // input does, through its windows, so that a window that cannot take input does not
    // get them.
    static void Click(QWidget* pControl);
    static void ClickAt(QWidget* pWidget, QPoint position, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void Press(QWidget* pTarget, int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // True once the video window, wherever it is and however often the pipeline is rebuilt,
    // has painted a frame after this call.
    bool WaitForFrame(int nMilliseconds = 20000);
    // The picture as the video window paints it now (its newest frame at its size).
    QImage GrabPicture() const;
    // Grabs the picture until it satisfies the condition; the last picture grabbed.
    QImage WaitForPicture(const std::function<bool(const QImage&)>& condition, bool& bSatisfied,
                          int nMilliseconds = 20000);
    // The device path of the camera the engine has open; empty without one.
    QString CurrentCamera() const;
    // 2D with every camera button enabled, or 3D with every button enabled.
    bool Is2DReady() const;
    bool Is3DReady() const;

    QListWidget* List() const;
    const CMediaLibrary& Library() const { return *m_pDlg->GetMediaLibrary(); }
    // True once a listing of nCount files has been drawn completely.
    bool WaitForListing(int nCount);
    // Names of the files the list shows, in list order.
    QStringList ListedNames() const;
    // Names of the files in folder whose names end with the suffix, sorted.
    static QStringList FilesIn(const QString& folder, const QString& strSuffix);

    // Answers the next dialog that opens over the main window (within the time given) by
    // handing it to answer; the scenario then goes on with the command that opened it.
    void AnswerNextDialog(const std::function<void(QWidget*)>& answer, int nMilliseconds = 20000);

    CTemporaryWorkingFolder m_workingFolder;
    QTemporaryDir m_files;
    QString m_captureFolder;   // in m_files
    QString m_dataHome;        // XDG_DATA_HOME: the trash is in it

private:
    // Quits the program as the window's close button does (the settings are saved).
    void Quit();

    CMainWindow* m_pDlg = nullptr;
    QByteArray m_previousHome;
    QByteArray m_previousDataHome;
    std::unique_ptr<QTimer> m_pDialogWatch;
};

// The shown window of ours made from that template, or nullptr.
CDialogBase* ShownWindow(int nTemplateId);
// The templates of the full-screen window and of its bar.
inline constexpr int kFullWindowTemplate = 135;
inline constexpr int kFullBarTemplate = 142;

// The 2D panel's camera buttons and the 3D panel's sixteen buttons.
inline constexpr std::initializer_list<int> k2DButtons = {1033, 1030, 1031, 1000, 1037, 1032, 1034, 1036, 1035, 1071};
inline constexpr std::initializer_list<int> k3DButtons = {1030, 1031, 1032, 1047, 1048, 1038, 1041, 1042,
                                                          1040, 1049, 1033, 1035, 1034, 1036, 1045, 1050};
