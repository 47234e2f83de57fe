#pragma once

#include <QDialog>

class QFormLayout;

// Our own properties of one captured file, for desktops whose file manager cannot show
// them: name, folder, size, dates and, for a picture, its size in pixels. Large text;
// Escape or "Close" closes it.
class CFilePropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    CFilePropertiesDialog(const QString& path, QWidget* pParent);

private:
    void AddRow(const QString& label, const QString& value);

    QFormLayout* m_pRows;
};
