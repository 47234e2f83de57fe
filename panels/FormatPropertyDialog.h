#pragma once

#include "CaptureDialog.h"
#include "CaptureFormat.h"

#include <vector>

class QListWidget;

// The sizes and frame rates a camera offers, the current one selected; OK takes the
// selected one.
class CFormatPropertyDialog : public CCaptureDialog
{
    Q_OBJECT
public:
    CFormatPropertyDialog(std::vector<CCaptureFormat> offered, const CCaptureFormat& current, QWidget* pOwner);

    // The selected format; the current one when nothing is selected.
    CCaptureFormat GetChosenFormat() const;

    QListWidget* GetList() const { return m_pList; }

private:
    std::vector<CCaptureFormat> m_offered;
    CCaptureFormat m_current;
    QListWidget* m_pList;
};
