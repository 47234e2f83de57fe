#include "ShownFocusFilter.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

// The focus policy a hidden widget had, kept on the widget while it is hidden.
constexpr const char* kShownPolicyProperty = "talwickShownFocusPolicy";

// Called for the web engine's widgets too: see eventFilter.
__attribute__((no_sanitize("vptr"))) void KeepPolicy(QWidget& widget)
{
    // A focus proxy takes the policy of the widget it stands in for: it keeps its own here.
    if (widget.focusPolicy() == Qt::NoFocus || widget.focusProxy())
        return;
    widget.setProperty(kShownPolicyProperty, static_cast<int>(widget.focusPolicy()));
    widget.setFocusPolicy(Qt::NoFocus);
}

__attribute__((no_sanitize("vptr"))) void RestorePolicy(QWidget& widget)
{
    const QVariant kept = widget.property(kShownPolicyProperty);
    if (!kept.isValid())
        return;
    widget.setProperty(kShownPolicyProperty, QVariant());
    // A policy given while the widget was hidden wins over the kept one.
    if (widget.focusPolicy() == Qt::NoFocus)
        widget.setFocusPolicy(static_cast<Qt::FocusPolicy>(kept.toInt()));
}

} // namespace

void CShownFocusFilter::Install()
{
    static QPointer<CShownFocusFilter> s_pFilter;
    if (!s_pFilter && qApp)
        s_pFilter = new CShownFocusFilter(qApp);
}

CShownFocusFilter::CShownFocusFilter(QObject* pParent)
    : QObject(pParent)
{
    pParent->installEventFilter(this);
}

// The application's filter sees every object, the web engine's own among them, whose types
// the engine does not export: the sanitizer's type check cannot verify the call on them.
__attribute__((no_sanitize("vptr"))) bool CShownFocusFilter::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (!pWatched->isWidgetType())
        return false;
    auto& widget = static_cast<QWidget&>(*pWatched);
    // Hidden within its window: a window not shown yet keeps the policies of its controls,
    // so that it can give the first of them the focus as it opens.
    const bool bHidden = !widget.isVisibleTo(widget.window());
    switch (pEvent->type()) {
    case QEvent::HideToParent:
        // What lies inside gets no event of its own while the window is not shown.
        for (QWidget* pInside : widget.findChildren<QWidget*>()) {
            if (pInside->window() == widget.window())
                KeepPolicy(*pInside);
        }
        KeepPolicy(widget);
        break;
    // Polished once made: a widget made hidden, or inside a hidden panel, gets no event of its
    // own before it is shown.
    case QEvent::Polish:
    case QEvent::Hide:
        if (bHidden)
            KeepPolicy(widget);
        break;
    case QEvent::Show:
        RestorePolicy(widget);
        break;
    default:
        break;
    }
    return false;
}
