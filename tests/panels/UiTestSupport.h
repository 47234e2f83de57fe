#pragma once

#include "StereoCameraProperties.h"
#include "TestWait.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

class CCaptureEngine;
class QWidget;

// Support for the tests of the program's windows: real windows under a virtual X server,
// real pipelines over the virtual devices only.

// Processes events until the engine's video window paints a frame after this call, inside
// pHost when one is given; true when it did in time. The video window is made anew with
// every pipeline (perhaps at the address of the one before): the current one is followed.
bool WaitForVideoFrame(const CCaptureEngine& engine, const QWidget* pHost = nullptr, int nMilliseconds = 10000);

// Index of the camera with that friendly name in the engine's enumeration, or -1.
int IndexOfCamera(CCaptureEngine& engine, const char* pszName);
// Opens the camera with that friendly name in engine at 640×480 and runs its preview in
// pHost: CaptureOk, or the result of the first step that failed.
int StartTestPreview(CCaptureEngine& engine, const char* pszName, QWidget* pHost);

// Plugs the virtual camera with that identity in (a failed one again) or pulls it out,
// whatever its state was.
void PlugCamera(const std::string& sPath, bool bPlugged);
void PlugStereoCamera(const std::string& sPath, bool bPlugged);

// Property nPropertyId of the camera with that device path, read through a control object
// of the stereo camera control component of our own; empty when it cannot be read.
std::optional<std::int32_t> ReadStereoProperty(const std::string& sPath, std::uint32_t nPropertyId);

// A fresh temporary folder as the working directory while the object lives: the settings
// file goes there, and the user's own settings go into its "config" folder
// (XDG_CONFIG_HOME), so that no test starts with what another one changed.
class CTemporaryWorkingFolder
{
public:
    CTemporaryWorkingFolder();
    ~CTemporaryWorkingFolder();
    CTemporaryWorkingFolder(const CTemporaryWorkingFolder&) = delete;
    CTemporaryWorkingFolder& operator=(const CTemporaryWorkingFolder&) = delete;

    QString Path() const { return m_folder.path(); }

private:
    QString m_previous;
    QByteArray m_previousConfigHome;
    bool m_bHadConfigHome;
    QTemporaryDir m_folder;
};

// True when a screen reader reads pWidget as a shown alert saying strText: its accessible
// interface has the alert role, that name, and is not invisible. (The alert event itself
// reaches only an active platform bridge, which the tests' virtual display has none of.)
bool ReadsAsAlert(QWidget* pWidget, const QString& strText);

// Files written by this process are limited to nBytes while the object lives, as on a disk
// that fills up; writes beyond fail with EFBIG instead of a signal.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t nBytes);
    ~CFileSizeLimit();
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int) = nullptr;
};
