/*
 * Builds the question from a message, a list and two buttons, and gives the answer as the dialog's
 * result, Accepted or Rejected.
 */
#include "FileListDialog.h"

#include "ReadableFont.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CFileListDialog::CFileListDialog(const QString& title, const QString& message, const QStringList& names,
                                 const QString& acceptText, QWidget* pParent)
    : QDialog(pParent)
{
    setWindowTitle(title);
    // Set before the labels are made: font() below returns this font, and the message's own is
    // derived from it.
    setFont(ReadableFont(font()));

    auto* pMessage = new QLabel(message, this);
    pMessage->setWordWrap(true);
    pMessage->setFont(ReadableFont(font(), true));

    auto* pNames = new QListWidget(this);
    pNames->addItems(names);
    pNames->setAccessibleName(tr("Files"));
    // The names are only shown; the answer covers the whole list, so a selection would mislead.
    pNames->setSelectionMode(QAbstractItemView::NoSelection);

    auto* pButtons = new QDialogButtonBox(this);
    // Enter presses it only when the user has moved to it.
    pButtons->addButton(acceptText, QDialogButtonBox::AcceptRole)->setAutoDefault(false);
    QPushButton* pDefault = pButtons->addButton(QDialogButtonBox::Cancel);
    pDefault->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pMessage);
    pLayout->addWidget(pNames);
    pLayout->addWidget(pButtons);
    // The list can take focus too and comes first, so the focus is put on Cancel explicitly.
    pDefault->setFocus();
    resize(560, 360);
}
