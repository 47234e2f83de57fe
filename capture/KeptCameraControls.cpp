/*
 * Wraps a camera's controls so that a value the camera accepts is also written to the settings
 * under the camera and the control's name. ApplyKeptControls goes the other way and gives a camera
 * its kept values, matched by name rather than id.
 */
#include "KeptCameraControls.h"

#include "UserSettings.h"

#include <algorithm>

CKeptCameraControls::CKeptCameraControls(std::unique_ptr<ICameraControls> pControls,
                                         std::weak_ptr<CUserSettings> pSettings, const QString& strCamera)
    : m_pControls(std::move(pControls))
    , m_pSettings(std::move(pSettings))
    , m_strCamera(strCamera)
{
}

std::vector<CCameraControl> CKeptCameraControls::List()
{
    return m_pControls->List();
}

bool CKeptCameraControls::Set(std::uint32_t nId, int nValue)
{
    if (!m_pControls->Set(nId, nValue))
        return false;
    const std::shared_ptr<CUserSettings> pSettings = m_pSettings.lock();
    if (!pSettings)
        return true;
    // The settings are keyed by name, so the id is looked up in a fresh list. An id not found
    // there, or a button, still returns true but keeps nothing.
    const std::vector<CCameraControl> controls = m_pControls->List();
    const auto control = std::find_if(controls.begin(), controls.end(),
                                      [nId](const CCameraControl& listed) { return listed.nId == nId; });
    if (control != controls.end() && control->kind != CCameraControl::EKind::Button)
        pSettings->SetCameraControl(m_strCamera, control->strName, nValue);
    return true;
}

QStringList ApplyKeptControls(ICameraControls& controls, const std::map<QString, int>& kept)
{
    QStringList refused;
    if (kept.empty())
        return refused;
    // Twice: a value ruled by another setting (focus under auto focus) is taken only once
    // that setting has its own kept value.
    for (int nPass = 0; nPass < 2; ++nPass) {
        // The refusals of the last pass are the ones returned, since the second may cure those of
        // the first. Values already in place are skipped, so the second pass retries just what did
        // not take.
        refused.clear();
        for (const CCameraControl& control : controls.List()) {
            const auto value = kept.find(control.strName);
            if (value == kept.end() || control.kind == CCameraControl::EKind::Button || control.nValue == value->second)
                continue;
            if (!controls.Set(control.nId, value->second))
                refused.append(control.strName);
        }
    }
    return refused;
}
