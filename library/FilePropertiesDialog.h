#pragma once

#include <QDialog>

class QFormLayout;
class QLabel;

// Our own properties of one captured file, for desktops whose file manager cannot show
// them: name, folder, size, dates and, for a picture, its size in pixels (read on a worker,
// so that a file that never answers cannot hold up the window). Large text;
// Escape or "Close" closes it.
class CFilePropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    CFilePropertiesDialog(const QString& path, QWidget* pParent);

private:
    // The value's label.
    QLabel* AddRow(const QString& label, const QString& value);

    QFormLayout* m_pRows;
};
