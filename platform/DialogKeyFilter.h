#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// Shows every key press addressed to a dialog of ours, or to anything inside one, to the
// dialogs' PreTranslateMessage before the addressed widget sees it: first the dialog
// nearest to the widget, then the dialogs around it, until one consumes the key. A key a
// dialog leaves alone runs that dialog's keyboard shortcut, when it is one. A window that
// is not a dialog of ours (a popup menu, a file picker) ends the walk.
class CDialogKeyFilter : public QObject
{
public:
    // Installs the one filter on the application, once.
    static void Install();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    explicit CDialogKeyFilter(QObject* pParent);
    bool PreTranslate(QWidget* pTarget, const QKeyEvent& key);

    // A key the addressed widget leaves unused travels on to its parents; it was shown to
    // the dialogs when it reached the first of them and is not shown again.
    const QEvent* m_pLastKey = nullptr;
    QPointer<QWidget> m_pLastTarget;
};
