#pragma once

#include <QLabel>

// The program's local page "adpublic.html" (the key guide), drawn by Qt's own rich text
// instead of a web view: the banner and the web panel show it without starting the web
// engine. Large yellow and white on black, as the page itself says.
class CKeyGuide : public QLabel
{
    Q_OBJECT

public:
    explicit CKeyGuide(QWidget* pParent = nullptr);

    // Shows the local page again, or a plain message in its place (a failure that the
    // caller has reported).
    void ShowGuide();
    void ShowMessage(const QString& text);
};
