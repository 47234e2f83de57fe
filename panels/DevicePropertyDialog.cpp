/*
 * Builds a grid of widgets from the controls the camera lists and keeps both in step. A user's
 * change goes from the widget's signal through Change to the camera, after which Refresh reads the
 * whole list back and updates the widgets with their signals blocked. Refresh and GetControlWidget
 * find widgets through the id maps filled in the constructor, so a row must be entered there to be
 * kept current.
 */
#include "DevicePropertyDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

CDevicePropertyDialog::CDevicePropertyDialog(std::unique_ptr<ICameraControls> pControls,
                                             const QString& strCameraName, QWidget* pOwner)
    : CCaptureDialog(pOwner, tr("Camera settings: %1").arg(strCameraName)), m_pControls(std::move(pControls))
{
    auto* pRows = new QWidget;
    auto* pGrid = new QGridLayout(pRows);
    int nRow = 0;
    for (const CCameraControl& control : m_pControls->List())
    {
        const std::uint32_t nId = control.nId;
        QWidget* pWidget = nullptr;
        switch (control.kind)
        {
        case CCameraControl::EKind::Integer:
        {
            auto* pSlider = new QSlider(Qt::Horizontal);
            pSlider->setRange(control.nMinimum, control.nMaximum);
            pSlider->setSingleStep(control.nStep);
            // A tenth of the range, but at least one step: 0 to 255 with step 1 gives 25, while 0
            // to 5 would give 0 and so falls back to 1.
            pSlider->setPageStep(std::max(control.nStep, (control.nMaximum - control.nMinimum) / 10));
            pSlider->setMinimumWidth(320);
            auto* pBox = new QSpinBox;
            pBox->setRange(control.nMinimum, control.nMaximum);
            pBox->setSingleStep(control.nStep);
            // Slider and box both report to Change and are not linked directly; Refresh brings the
            // other one to the value.
            connect(pSlider, &QSlider::valueChanged, this, [this, nId](int nValue) { Change(nId, nValue); });
            connect(pBox, &QSpinBox::valueChanged, this, [this, nId](int nValue) { Change(nId, nValue); });
            pGrid->addWidget(pBox, nRow, 2);
            m_valueBoxes[nId] = pBox;
            pWidget = pSlider;
            break;
        }
        case CCameraControl::EKind::Boolean:
        {
            auto* pCheck = new QCheckBox;
            connect(pCheck, &QCheckBox::toggled, this, [this, nId](bool bOn) { Change(nId, bOn ? 1 : 0); });
            pWidget = pCheck;
            break;
        }
        case CCameraControl::EKind::Menu:
        {
            auto* pCombo = new QComboBox;
            for (const auto& [nValue, strEntry] : control.menu)
                pCombo->addItem(strEntry, nValue);
            // activated fires for the user's choice and not for setCurrentIndex, so filling the
            // list sends nothing to the camera.
            connect(pCombo, &QComboBox::activated, this,
                    [this, nId, pCombo](int nIndex) { Change(nId, pCombo->itemData(nIndex).toInt()); });
            pWidget = pCombo;
            break;
        }
        case CCameraControl::EKind::Button:
        {
            auto* pButton = new QPushButton(control.strName);
            // A button has no value of its own; 0 is passed along to trigger it.
            connect(pButton, &QPushButton::clicked, this, [this, nId] { Change(nId, 0); });
            pWidget = pButton;
            break;
        }
        }
        auto* pLabel = new QLabel(control.strName);
        pLabel->setBuddy(pWidget);
        pGrid->addWidget(pLabel, nRow, 0);
        pGrid->addWidget(pWidget, nRow, 1);
        m_widgets[nId] = pWidget;
        ++nRow;
    }
    auto* pScroll = new QScrollArea;
    pScroll->setWidget(pRows);
    pScroll->setWidgetResizable(true);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pScroll);
    pLayout->addWidget(pButtons);
    // Values and enabled states are first set here, once the rows exist.
    Refresh();
}

QWidget* CDevicePropertyDialog::GetControlWidget(std::uint32_t nId) const
{
    const auto found = m_widgets.find(nId);
    return found == m_widgets.end() ? nullptr : found->second;
}

void CDevicePropertyDialog::Change(std::uint32_t nId, int nValue)
{
    m_pControls->Set(nId, nValue);
    // The camera may round the value or switch related settings: show what it now has.
    Refresh();
}

void CDevicePropertyDialog::Refresh()
{
    for (const CCameraControl& control : m_pControls->List())
    {
        const auto found = m_widgets.find(control.nId);
        // A control that was not listed when the rows were built has no widget and is passed over.
        if (found == m_widgets.end())
            continue;
        QWidget* pWidget = found->second;
        // Without the blocker, setValue or setChecked would emit its change signal and call Change
        // again from inside Refresh.
        const QSignalBlocker blockWidget(pWidget);
        pWidget->setEnabled(control.bEnabled);
        if (auto* pSlider = qobject_cast<QSlider*>(pWidget))
        {
            pSlider->setValue(control.nValue);
            // at() relies on the constructor having stored a box for each slider.
            auto* pBox = static_cast<QSpinBox*>(m_valueBoxes.at(control.nId));
            const QSignalBlocker blockBox(pBox);
            pBox->setValue(control.nValue);
            pBox->setEnabled(control.bEnabled);
        }
        else if (auto* pCheck = qobject_cast<QCheckBox*>(pWidget))
            pCheck->setChecked(control.nValue != 0);
        else if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
            pCombo->setCurrentIndex(pCombo->findData(control.nValue));
    }
}
