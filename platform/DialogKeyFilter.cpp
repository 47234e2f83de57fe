/*
 * Routes a key press through the enclosing dialogs, innermost first, before Qt delivers it to its
 * widget. eventFilter lets other events pass, and also a press it has already shown; PreTranslate
 * walks up the parents, and its true result ends delivery of the key.
 */
#include "DialogKeyFilter.h"

#include "DialogBase.h"
#include "DialogControlFactory.h"

#include <QApplication>
#include <QKeyEvent>

void CDialogKeyFilter::Install()
{
    // The application deletes the filter with itself; the pointer then reads null, and a later
    // call can install a fresh one.
    static QPointer<CDialogKeyFilter> s_pFilter;
    if (!s_pFilter && qApp)
        s_pFilter = new CDialogKeyFilter(qApp);
}

CDialogKeyFilter::CDialogKeyFilter(QObject* pParent)
    : QObject(pParent)
{
    pParent->installEventFilter(this);
}

bool CDialogKeyFilter::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyRelease) {
        m_pLastKey = nullptr;
        return false;
    }
    if (pEvent->type() != QEvent::KeyPress || !pWatched->isWidgetType())
        return false;

    auto* pTarget = static_cast<QWidget*>(pWatched);
    // Qt offers the same event object to parent after parent, so an equal address at an ancestor
    // means a repeat. The address is compared, never dereferenced.
    if (pEvent == m_pLastKey && m_pLastTarget && pTarget != m_pLastTarget && pTarget->isAncestorOf(m_pLastTarget))
        return false;
    m_pLastKey = pEvent;
    m_pLastTarget = pTarget;
    return PreTranslate(pTarget, *static_cast<QKeyEvent*>(pEvent));
}

bool CDialogKeyFilter::PreTranslate(QWidget* pTarget, const QKeyEvent& key)
{
    // The addressed control is the nearest numbered widget: a list's viewport or a
    // browser's inner view stands for the control around it.
    QWidget* pControl = pTarget;
    while (pControl && GetDlgCtrlID(pControl) == 0 && !pControl->isWindow())
        pControl = pControl->parentWidget();

    for (QWidget* pWidget = pTarget; pWidget; pWidget = pWidget->parentWidget()) {
        if (auto* pDialog = qobject_cast<CDialogBase*>(pWidget)) {
            const int nId = GetDlgCtrlID(pControl);
            // Numbers can repeat between dialogs: for an IDOK inside a child dialog, the outer
            // dialog finds its own IDOK or none, and is given 0.
            const bool bOwnControl = nId != 0 && pDialog->GetDlgItem(nId) == pControl;
            if (pDialog->PreTranslateMessage(key, bOwnControl ? nId : 0) || pDialog->PostShortcutCommand(key))
                return true;
        } else if (pWidget->isWindow()) {
            break;
        }
    }
    return false;
}
