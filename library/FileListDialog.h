#pragma once

#include <QDialog>
#include <QStringList>

// A question over a list of file names, in large text, with an accept button and "Cancel";
// "Cancel" is the default: Enter and Escape both keep the files.
class CFileListDialog : public QDialog
{
    Q_OBJECT

public:
    CFileListDialog(const QString& title, const QString& message, const QStringList& names,
                    const QString& acceptText, QWidget* pParent);
};
