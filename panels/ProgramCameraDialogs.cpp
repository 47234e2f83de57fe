/*
 * Supplies the camera dialogs behind the ICameraDialogs interface, so that code knowing only the
 * interface can open them. One object without state serves the requests, and each request creates
 * a new dialog.
 */
#include "ProgramCameraDialogs.h"

#include "CameraControls.h"
#include "CameraDialogs.h"
#include "DevicePropertyDialog.h"
#include "FormatPropertyDialog.h"

#include <utility>

namespace
{

class CProgramCameraDialogs final : public ICameraDialogs
{
public:
    void ShowControls(std::unique_ptr<ICameraControls> pControls, const QString& strCameraName,
                      QWidget* pOwner) const override
    {
        (new CDevicePropertyDialog(std::move(pControls), strCameraName, pOwner))->open();
    }

    void ChooseFormat(std::vector<CCaptureFormat> offered, const CCaptureFormat& current, QWidget* pOwner,
                      const QObject* pReceiver, std::function<void(const CCaptureFormat&)> onChosen) const override
    {
        auto* pDialog = new CFormatPropertyDialog(std::move(offered), current, pOwner);
        // Accepted comes before the dialog is deleted; the receiver's end cuts the connection.
        QObject::connect(pDialog, &QDialog::accepted, pReceiver,
                         [pDialog, onChosen = std::move(onChosen)] { onChosen(pDialog->GetChosenFormat()); });
        // Opened after the connection is made; open() returns at once, so the choice arrives later
        // through onChosen, and a cancelled dialog does not call it.
        pDialog->open();
    }
};

// Registered by address, hence an object with static storage.
const CProgramCameraDialogs g_programCameraDialogs;

} // namespace

void RegisterProgramCameraDialogs()
{
    RegisterCameraDialogs(&g_programCameraDialogs);
}
