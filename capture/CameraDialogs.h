#pragma once

#include "CaptureFormat.h"

#include <functional>
#include <memory>
#include <vector>

class ICameraControls;
class QObject;
class QString;
class QWidget;

// How the capture engine shows the camera's dialogs. The windows sit above the engine, so the
// program registers its dialogs here at start-up. Both calls open their dialog over pOwner
// and return at once; the dialog closes itself.
class ICameraDialogs
{
public:
    // The controls of the camera strCameraName; every change reaches the camera at once. The
    // dialog keeps the controls until it closes.
    virtual void ShowControls(std::unique_ptr<ICameraControls> pControls, const QString& strCameraName,
                              QWidget* pOwner) const = 0;
    // The offered formats, the current one selected. onChosen gets the accepted format, once,
    // and only while pReceiver lives; a cancelled dialog calls nothing.
    virtual void ChooseFormat(std::vector<CCaptureFormat> offered, const CCaptureFormat& current, QWidget* pOwner,
                              const QObject* pReceiver,
                              std::function<void(const CCaptureFormat&)> onChosen) const = 0;

protected:
    ~ICameraDialogs() = default;
};

// pDialogs must outlive every camera dialog; registering again replaces them.
void RegisterCameraDialogs(const ICameraDialogs* pDialogs);
// The registered dialogs; null in a program without windows.
const ICameraDialogs* GetCameraDialogs();
