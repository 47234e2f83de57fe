#pragma once

#include <QDialog>
#include <QStringList>

// A message over a list of file names, in large text. A question has an accept button and
// "Cancel", and "Cancel" is the default: Enter and Escape both keep the files. A notice
// has a "Close" button only.
class CFileListDialog : public QDialog
{
    Q_OBJECT

public:
    // A question when acceptText is not empty, else a notice.
    CFileListDialog(const QString& title, const QString& message, const QStringList& names,
                    const QString& acceptText, QWidget* pParent);
};
