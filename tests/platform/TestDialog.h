/*
 * Tests fill m_consumedKeys beforehand and read the other fields afterwards; the overrides write
 * those as calls arrive.
 */
#pragma once

#include "DialogBase.h"

#include <QSize>

#include <set>
#include <vector>

// A dialog that records what the dialog base hands it.
class CTestDialog : public CDialogBase
{
public:
    using CDialogBase::CDialogBase;

    struct Key
    {
        int nKey;
        int nCtrlId;
        // Compares key and control together, so whole m_keys vectors can be compared.
        bool operator==(const Key&) const = default;
    };

    void OnCommand(int nId) override;
    bool PreTranslateMessage(const QKeyEvent& key, int nCtrlId) override;

    std::vector<int> m_commands;
    std::vector<int> m_timers;
    std::vector<Key> m_keys;
    std::set<int> m_consumedKeys;   // consumed besides Escape and Enter
    int m_nInitCount = 0;
    // Adds up across repeated inits.
    int m_nControlsAtInit = 0;
    int m_nDestroyCount = 0;
    int m_nCloseCount = 0;
    // Holds the latest size only; (-1, -1) until OnSize first runs.
    QSize m_lastSize;

protected:
    bool OnInitDialog() override;
    void OnTimer(int nIdEvent) override;
    void OnSize(int cx, int cy) override;
    void OnDestroy() override;
    void OnClose() override;
};
