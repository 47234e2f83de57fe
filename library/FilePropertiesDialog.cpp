/*
 * Fills a form with what the file system tells about one file, and shows a dash where it has no
 * answer. The picture size comes later: its row starts with a placeholder, and the reader's signal
 * replaces the text. The reader belongs to the dialog.
 */
#include "FilePropertiesDialog.h"

#include "MediaFileName.h"
#include "PictureSizeReader.h"
#include "ReadableFont.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNone = QStringLiteral("—");

// An invalid time is normal for the creation date, which some file systems do not record.
QString DateText(const QDateTime& time)
{
    return time.isValid() ? QLocale().toString(time, QLocale::LongFormat) : kNone;
}

// The rounded size and the exact one: 1536 gives "1.50 KiB (1,536 bytes)" in an English locale.
QString SizeText(qint64 nBytes)
{
    const QLocale locale;
    return CFilePropertiesDialog::tr("%1 (%2 bytes)").arg(locale.formattedDataSize(nBytes), locale.toString(nBytes));
}

QString PictureSizeText(QSize size)
{
    return size.isValid() ? CFilePropertiesDialog::tr("%1 × %2 pixels").arg(size.width()).arg(size.height()) : kNone;
}

} // namespace

CFilePropertiesDialog::CFilePropertiesDialog(const QString& path, QWidget* pParent)
    : QDialog(pParent), m_pRows(new QFormLayout)
{
    const QFileInfo info(path);
    setWindowTitle(tr("Properties of %1").arg(info.fileName()));
    setFont(ReadableFont(font()));

    AddRow(tr("Name:"), info.fileName());
    AddRow(tr("Folder:"), info.absolutePath());
    // QFileInfo gives size 0 for a missing file, which would look like an empty one.
    AddRow(tr("Size:"), info.exists() ? SizeText(info.size()) : kNone);
    AddRow(tr("Modified:"), DateText(info.lastModified()));
    AddRow(tr("Created:"), DateText(info.birthTime()));
    if (!IsVideoFileName(path.toStdString())) {
        // Read on a worker: the file may be slow, or a FIFO that never answers.
        QLabel* pPictureSize = AddRow(tr("Picture size:"), tr("Reading…"));
        auto* pReader = new CPictureSizeReader(this);
        // Connected before Start, so the result cannot come too early. With the label as context,
        // the connection ends when the label goes.
        connect(pReader, &CPictureSizeReader::SizeRead, pPictureSize,
                [pPictureSize](QSize size) { pPictureSize->setText(PictureSizeText(size)); });
        // The reader gets the name in the file system's encoding; the test above needs only the
        // ending.
        pReader->Start(QFile::encodeName(path).toStdString());
    }

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pButtons->button(QDialogButtonBox::Close)->setDefault(true);
    // Close has the reject role, so pressing it emits rejected.
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    // The rows' layout was created without a parent; adding it here hands it to the dialog.
    pLayout->addLayout(m_pRows);
    pLayout->addWidget(pButtons);
}

QLabel* CFilePropertiesDialog::AddRow(const QString& label, const QString& value)
{
    auto* pValue = new QLabel(value, this);
    // Readable and selectable from the keyboard, so that screen readers reach the values.
    pValue->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    pValue->setWordWrap(true);
    auto* pLabel = new QLabel(label, this);
    pLabel->setFont(ReadableFont(font(), true));
    pLabel->setBuddy(pValue);
    m_pRows->addRow(pLabel, pValue);
    return pValue;
}
