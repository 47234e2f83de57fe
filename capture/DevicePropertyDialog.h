#pragma once

#include "CameraControls.h"
#include "CaptureDialog.h"

#include <QWidget>

#include <map>

// The camera's settings, one row each: sliders for values, check boxes for switches,
// lists for choices, buttons for actions. Every change reaches the camera at once and the
// rows follow what the camera reports back (a setting under an automatic one turns grey).
class CDevicePropertyDialog : public CCaptureDialog
{
    Q_OBJECT
public:
    CDevicePropertyDialog(ICameraControls& controls, const QString& strCameraName, QWidget* pOwner);

    // The row widget of a control (QSlider, QCheckBox, QComboBox or QPushButton); null when
    // the control is not listed.
    QWidget* GetControlWidget(std::uint32_t nId) const;

private:
    void Change(std::uint32_t nId, int nValue);
    void Refresh();

    ICameraControls& m_controls;
    std::map<std::uint32_t, QWidget*> m_widgets;
    std::map<std::uint32_t, QWidget*> m_valueBoxes;    // spin boxes beside the sliders
};
