#pragma once

#include "CameraControls.h"
#include "CaptureDialog.h"

#include <QWidget>

#include <map>
#include <memory>

// The camera's settings, one row each: sliders for values, check boxes for switches,
// lists for choices, buttons for actions. Every change reaches the camera at once and the
// rows follow what the camera reports back (a setting under an automatic one turns grey). The
// dialog keeps the camera's controls while it lives.
class CDevicePropertyDialog : public CCaptureDialog
{
    Q_OBJECT
public:
    CDevicePropertyDialog(std::unique_ptr<ICameraControls> pControls, const QString& strCameraName, QWidget* pOwner);

    // The row widget of a control (QSlider, QCheckBox, QComboBox or QPushButton); null when
    // the control is not listed.
    QWidget* GetControlWidget(std::uint32_t nId) const;

private:
    void Change(std::uint32_t nId, int nValue);
    void Refresh();

    std::unique_ptr<ICameraControls> m_pControls;
    std::map<std::uint32_t, QWidget*> m_widgets;
    std::map<std::uint32_t, QWidget*> m_valueBoxes;    // spin boxes beside the sliders
};
