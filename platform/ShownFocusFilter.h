#pragma once

#include <QObject>

// Only what is shown takes the keyboard focus: a widget that is hidden in its window, or lies
// in a hidden panel, has no focus policy until it is shown, so that screen readers are not
// told of focusable controls nobody can see. The policy a widget had comes back with it.
class CShownFocusFilter : public QObject
{
public:
    // Installs the one filter on the application, once.
    static void Install();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    explicit CShownFocusFilter(QObject* pParent);
};
