/*
 * Builds dialogs from resource templates and runs them modally or as ordinary windows and panels.
 * BuildWindow turns a template into child widgets, keeps them by control id and routes button
 * clicks to OnCommand, which passes OK and Cancel to their handlers. A modal run stays in DoModal
 * until the dialog is ended, while Create returns at once and the dialog lasts until
 * DestroyWindow. Timers are kept as pairs of the caller's id and Qt's, so that timerEvent can
 * translate back.
 */
#include "DialogBase.h"

#include "DialogControlFactory.h"
#include "DialogIds.h"
#include "DialogKeyFilter.h"
#include "DialogTemplate.h"
#include "ReadableFont.h"
#include "ResourceTables.h"
#include "ShownFocusFilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QTimerEvent>

#include <vector>

namespace {

Qt::WindowFlags WindowFlagsFor(DialogFrame frame, bool bHasParent)
{
    switch (frame) {
    case DialogFrame::Child:
        return bHasParent ? Qt::Widget : Qt::Window;
    case DialogFrame::Resizable:
        return Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
             | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    case DialogFrame::Fixed:
        return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    case DialogFrame::Popup:
        return Qt::Window | Qt::FramelessWindowHint;
    }
    return Qt::Window;
}

} // namespace

CDialogBase::CDialogBase(int nTemplateId, QWidget* pParent)
    : QDialog(pParent)
    , m_nTemplateId(nTemplateId)
{
    CDialogKeyFilter::Install();
    CShownFocusFilter::Install();
    setFont(ReadableFont(font()));
    // Child dialogs paint the background their skin gives them.
    setAttribute(Qt::WA_StyledBackground);
}

CDialogBase::~CDialogBase() = default;

int CDialogBase::DoModal()
{
    if (!BuildWindow(parentWidget()))
        return -1;
    // Set only around exec(): OnOK, OnCancel, OnClose and DestroyWindow read it to know whether
    // there is a run to end.
    m_bModal = true;
    const int nResult = exec();
    m_bModal = false;
    DestroyWindow();
    return nResult;
}

void CDialogBase::EndDialog(int nResult)
{
    done(nResult);
}

bool CDialogBase::Create(QWidget* pParent)
{
    return BuildWindow(pParent);
}

bool CDialogBase::BuildWindow(QWidget* pParent)
{
    const DialogTemplate* pTemplate = GetResourceTables().FindDialogTemplate(m_nTemplateId);
    // DestroyWindow does not reset m_bCreated, so a dialog object builds its window once; a
    // further DoModal returns -1.
    if (!pTemplate || m_bCreated)
        return false;

    setParent(pParent, WindowFlagsFor(pTemplate->frame, pParent != nullptr));
    setWindowTitle(ResourceText(pTemplate->pszCaption));
    const QSize size(DialogUnitsToPixels(pTemplate->cx), DialogUnitsToPixels(pTemplate->cy));
    resize(size);
    if (pTemplate->frame == DialogFrame::Fixed)
        setFixedSize(size);

    for (const ControlTemplate& control : pTemplate->controls) {
        QWidget* pControl = CreateDialogControl(control, this);
        m_controls.emplace(control.nId, pControl);
        if (auto* pButton = qobject_cast<QAbstractButton*>(pControl)) {
            const int nId = control.nId;
            connect(pButton, &QAbstractButton::clicked, this, [this, nId] { OnCommand(nId); });
        }
    }
    // Set once the controls exist and before OnInitDialog, which therefore works on a created
    // dialog.
    m_bCreated = true;

    // An OnInitDialog that returns false keeps the focus where it put it. A child panel leaves the
    // focus to the window around it.
    if (OnInitDialog() && isWindow())
        FocusFirstControl();
    return true;
}

void CDialogBase::FocusFirstControl()
{
    const DialogTemplate* pTemplate = GetResourceTables().FindDialogTemplate(m_nTemplateId);
    for (const ControlTemplate& control : pTemplate->controls) {
        QWidget* pControl = GetDlgItem(control.nId);
        // isHidden() and not isVisible(): the dialog is not shown yet, so isVisible() would be
        // false for its controls.
        if (pControl && pControl->focusPolicy() & Qt::TabFocus && !pControl->isHidden()
            && pControl->isEnabled()) {
            pControl->setFocus();
            return;
        }
    }
}

void CDialogBase::DestroyWindow()
{
    if (!IsCreated())
        return;
    // Set ahead of done(), hide() and OnDestroy(), since these can lead back into this method.
    m_bDestroyed = true;
    // Ends the exec() in DoModal, which then returns IDCANCEL.
    if (m_bModal)
        done(IDCANCEL);
    hide();
    OnDestroy();

    // Child dialogs go with their parent, as their windows would.
    std::vector<QPointer<CDialogBase>> children;
    // Guarded pointers, because destroying one child may delete another that is still in the list.
    for (CDialogBase* pChild : findChildren<CDialogBase*>(Qt::FindDirectChildrenOnly))
        children.emplace_back(pChild);
    for (const QPointer<CDialogBase>& pChild : children) {
        if (pChild)
            pChild->DestroyWindow();
    }
    for (const auto& [nIdEvent, nQtTimer] : m_timers)
        killTimer(nQtTimer);
    m_timers.clear();
}

QWidget* CDialogBase::GetDlgItem(int nId) const
{
    const auto found = m_controls.find(nId);
    return found != m_controls.end() ? found->second : nullptr;
}

// Buttons and labels take the text as accessible name too, so that a screen reader keeps up with
// the change. An unknown id or another kind of control is passed over.
void CDialogBase::SetDlgItemText(int nId, const QString& text)
{
    QWidget* pControl = GetDlgItem(nId);
    if (auto* pButton = qobject_cast<QAbstractButton*>(pControl)) {
        pButton->setText(text);
        pButton->setAccessibleName(text);
    } else if (auto* pLabel = qobject_cast<QLabel*>(pControl)) {
        pLabel->setText(text);
        pLabel->setAccessibleName(text);
    } else if (auto* pEdit = qobject_cast<QLineEdit*>(pControl)) {
        pEdit->setText(text);
    }
}

QString CDialogBase::GetDlgItemText(int nId) const
{
    QWidget* pControl = GetDlgItem(nId);
    if (auto* pButton = qobject_cast<QAbstractButton*>(pControl))
        return pButton->text();
    if (auto* pLabel = qobject_cast<QLabel*>(pControl))
        return pLabel->text();
    if (auto* pEdit = qobject_cast<QLineEdit*>(pControl))
        return pEdit->text();
    return {};
}

void CDialogBase::OnCommand(int nId)
{
    if (nId == IDOK)
        OnOK();
    else if (nId == IDCANCEL)
        OnCancel();
}

void CDialogBase::PostCommand(int nId)
{
    // Queued, so the command runs from the event loop after the current handler has returned; with
    // this as context it is dropped if the dialog is deleted first.
    QMetaObject::invokeMethod(this, [this, nId] { OnCommand(nId); }, Qt::QueuedConnection);
}

int CDialogBase::SetTimer(int nIdEvent, int nElapse)
{
    // 0 is the failure result, so it cannot serve as a timer id.
    if (nIdEvent == 0 || nElapse < 0)
        return 0;
    // Setting a running id again restarts it. Without this the old Qt timer would go on firing
    // with no entry to translate it or stop it by.
    KillTimer(nIdEvent);
    m_timers[nIdEvent] = startTimer(nElapse);
    return nIdEvent;
}

bool CDialogBase::KillTimer(int nIdEvent)
{
    const auto found = m_timers.find(nIdEvent);
    if (found == m_timers.end())
        return false;
    killTimer(found->second);
    m_timers.erase(found);
    return true;
}

bool CDialogBase::PreTranslateMessage(const QKeyEvent& key, int /*nCtrlId*/)
{
    // QDialog acts on these keys itself: Escape rejects the dialog, Return and Enter press the
    // default button.
    switch (key.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

bool CDialogBase::PostShortcutCommand(const QKeyEvent& key)
{
    // While a control that takes text input has the focus, keys are left to it as typing.
    if (const QWidget* pFocus = QApplication::focusWidget(); pFocus && pFocus->testAttribute(Qt::WA_InputMethodEnabled))
        return false;
    const int nId = GetResourceTables().FindShortcutControl(m_nTemplateId, key.key(), key.modifiers());
    const QWidget* pControl = nId != 0 ? GetDlgItem(nId) : nullptr;
    // A hidden control, or one in a hidden panel, is out of reach, as it is for the mouse.
    if (!pControl || !pControl->isVisible() || !pControl->isEnabled())
        return false;
    PostCommand(nId);
    return true;
}

bool CDialogBase::OnInitDialog()
{
    return true;
}

void CDialogBase::OnOK()
{
    // Outside a modal run OK and Cancel do nothing here; a modeless dialog has to act on them in
    // its own handler.
    if (m_bModal)
        EndDialog(IDOK);
}

void CDialogBase::OnCancel()
{
    if (m_bModal)
        EndDialog(IDCANCEL);
}

void CDialogBase::OnTimer(int /*nIdEvent*/)
{
}

void CDialogBase::OnSize(int /*cx*/, int /*cy*/)
{
}

void CDialogBase::OnDestroy()
{
}

void CDialogBase::OnClose()
{
    if (m_bModal)
        OnCancel();
    else
        DestroyWindow();
}

void CDialogBase::timerEvent(QTimerEvent* pEvent)
{
    for (const auto& [nIdEvent, nQtTimer] : m_timers) {
        if (nQtTimer == pEvent->timerId()) {
            OnTimer(nIdEvent);
            // Leave at once: OnTimer may call SetTimer or KillTimer, which change the map this
            // loop walks through.
            return;
        }
    }
    QDialog::timerEvent(pEvent);
}

void CDialogBase::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    // A size that arrives before the dialog is created is not passed on, as OnSize may need the
    // controls.
    if (IsCreated())
        OnSize(pEvent->size().width(), pEvent->size().height());
}

void CDialogBase::closeEvent(QCloseEvent* pEvent)
{
    // OnClose ends the run or destroys the window; a dialog that keeps itself open
    // refuses the request (and with it a quit of the application).
    if (IsCreated())
        OnClose();
    // After OnCancel has ended a modal run the dialog is hidden but still created, since DoModal
    // destroys it only once exec() returns; isHidden() lets that close through.
    pEvent->setAccepted(!IsCreated() || isHidden());
}
