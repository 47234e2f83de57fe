/*
 * Overrides note each call in public members, then hand it to CDialogBase; OnTimer, OnSize and
 * consumed keys stop here.
 */
#include "TestDialog.h"

#include "DialogTemplates.h"

#include <QKeyEvent>

void CTestDialog::OnCommand(int nId)
{
    m_commands.push_back(nId);
    CDialogBase::OnCommand(nId);
}

bool CTestDialog::PreTranslateMessage(const QKeyEvent& key, int nCtrlId)
{
    // Recorded before the check, so m_keys also holds keys consumed here.
    m_keys.push_back({key.key(), nCtrlId});
    if (m_consumedKeys.contains(key.key()))
        return true;
    return CDialogBase::PreTranslateMessage(key, nCtrlId);
}

bool CTestDialog::OnInitDialog()
{
    ++m_nInitCount;
    // Runs before the base call, so it tallies the template's controls that exist when
    // initialisation begins.
    for (const ControlTemplate& control : FindDialogTemplate(GetTemplateId())->controls)
        m_nControlsAtInit += GetDlgItem(control.nId) != nullptr;
    return CDialogBase::OnInitDialog();
}

void CTestDialog::OnTimer(int nIdEvent)
{
    m_timers.push_back(nIdEvent);
}

void CTestDialog::OnSize(int cx, int cy)
{
    m_lastSize = QSize(cx, cy);
}

void CTestDialog::OnDestroy()
{
    ++m_nDestroyCount;
    CDialogBase::OnDestroy();
}

void CTestDialog::OnClose()
{
    ++m_nCloseCount;
    CDialogBase::OnClose();
}
