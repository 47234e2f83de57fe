#pragma once

#include "CameraControls.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class CUserSettings;

// A camera's controls whose every accepted change is kept for that camera in the user's
// settings, so that the camera gets it back when it starts again. Nothing is kept once the
// settings are gone.
class CKeptCameraControls final : public ICameraControls
{
public:
    CKeptCameraControls(std::unique_ptr<ICameraControls> pControls, std::weak_ptr<CUserSettings> pSettings,
                        const QString& strCamera);

    std::vector<CCameraControl> List() override;
    bool Set(std::uint32_t nId, int nValue) override;

private:
    std::unique_ptr<ICameraControls> m_pControls;
    std::weak_ptr<CUserSettings> m_pSettings;
    QString m_strCamera;
};

// Gives the camera's controls the values kept by name; buttons and names the camera does not
// have are passed over. Returns the names of the values the camera refused.
QStringList ApplyKeptControls(ICameraControls& controls, const std::map<QString, int>& kept);
