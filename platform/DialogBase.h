#pragma once

#include <QDialog>
#include <QString>

#include <map>

class QKeyEvent;

// Base of every window of the program. A dialog is built from its template in res/: the
// controls are created with their numbers and found again by them, clicks on buttons
// arrive as commands keyed by number, timers are numbered, and every key press addressed
// to the dialog or a control in it is first shown to PreTranslateMessage. Escape and
// Enter never close a dialog or press its default button unless a dialog decides so.
//
// Life: construct → DoModal (modal run) or Create (modeless) builds the controls and
// calls OnInitDialog → ... → DestroyWindow (at the end of a modal run, on a close
// request to a modeless window, or called by the owner) calls OnDestroy once. The object
// itself is deleted by its owner, or by itself from OnDestroy (deleteLater).
class CDialogBase : public QDialog
{
    Q_OBJECT

public:
    explicit CDialogBase(int nTemplateId, QWidget* pParent = nullptr);
    ~CDialogBase() override;

    int GetTemplateId() const { return m_nTemplateId; }

    // Builds the window as a top-level window owned by the constructor's parent and runs
    // it modally until EndDialog; destroys it and returns EndDialog's result. -1 when the
    // template is missing or the window was built before.
    int DoModal();
    void EndDialog(int nResult);

    // Builds the window as a child of pParent (a top-level window when the template says
    // so or pParent is null), without showing it. False when the template is missing or
    // the window was built before.
    bool Create(QWidget* pParent);
    // Calls OnDestroy once, hides the window and destroys the dialogs inside it; timers
    // stop. Does nothing before the window is built or after it was destroyed.
    void DestroyWindow();
    // True between Create/DoModal and DestroyWindow.
    bool IsCreated() const { return m_bCreated && !m_bDestroyed; }

    // The control with that number, or nullptr. IDC_STATIC finds the first unnumbered one.
    QWidget* GetDlgItem(int nId) const;
    template <class T>
    T* GetDlgItemAs(int nId) const { return qobject_cast<T*>(GetDlgItem(nId)); }
    // Caption of a button or static text, content of an edit; captions also become the
    // control's accessible name.
    void SetDlgItemText(int nId, const QString& text);
    QString GetDlgItemText(int nId) const;

    // A command by number: called for a click on the button with that number, for a menu
    // command delivered to this window, and directly by anyone who sends the command.
    // Unhandled numbers go to the base: IDOK runs OnOK, IDCANCEL OnCancel.
    virtual void OnCommand(int nId);
    // Queues the command; it runs from the event loop after the caller has returned.
    void PostCommand(int nId);

    // Starts (or restarts) timer nIdEvent with a period of nElapse ms; OnTimer(nIdEvent)
    // runs at each expiry. Returns nIdEvent, 0 when nIdEvent is 0 or nElapse negative.
    int SetTimer(int nIdEvent, int nElapse);
    // Stops a timer; false when it did not run.
    bool KillTimer(int nIdEvent);

    // Sees every key press addressed to this dialog or anything inside it before the
    // addressed widget does. nCtrlId is the number of the addressed control of this
    // dialog, 0 when the key goes elsewhere (the dialog itself, a child dialog's control).
    // Returning true consumes the key. The base consumes Escape and Enter.
    virtual bool PreTranslateMessage(const QKeyEvent& key, int nCtrlId);
    // The key's keyboard shortcut (res/KeyboardShortcuts) in this dialog: posts the command
    // of its control when that control is shown and enabled, and then returns true. Keys
    // typed into a text field are nobody's shortcut.
    bool PostShortcutCommand(const QKeyEvent& key);

protected:
    // Called once the controls exist. Returning true gives the first control that takes
    // the focus the keyboard focus (top-level windows); false means the dialog set it.
    virtual bool OnInitDialog();
    // Modal runs end with IDOK or IDCANCEL; modeless windows ignore both.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnTimer(int nIdEvent);
    // The client area has the new size cx × cy (only once the controls exist).
    virtual void OnSize(int cx, int cy);
    virtual void OnDestroy();
    // A close request (the window's close button): a modal run ends with OnCancel, a
    // modeless window is destroyed. A window still shown afterwards refuses the request.
    virtual void OnClose();

    void timerEvent(QTimerEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    bool BuildWindow(QWidget* pParent);
    void FocusFirstControl();

    const int m_nTemplateId;
    bool m_bCreated = false;
    bool m_bDestroyed = false;
    bool m_bModal = false;
    std::map<int, QWidget*> m_controls;
    std::map<int, int> m_timers;   // our timer number → Qt's timer id
};
