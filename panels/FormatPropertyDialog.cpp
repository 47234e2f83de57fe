/*
 * Lets the user pick a capture format from a list: the constructor adds one row per offered
 * format, in the same order, and GetChosenFormat uses the current row as the index into m_offered.
 * Sorting or filtering the rows would break that match.
 */
#include "FormatPropertyDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <utility>

namespace
{
QString RateText(std::int32_t nFrameTime)
{
    if (nFrameTime <= 0)
        return QObject::tr("variable rate");
    // The frame time counts units of 100 ns, so 333667 gives 10000000 / 333667, shown with four
    // significant digits as 29.97.
    return QObject::tr("%1 frames per second").arg(1.0e7 / nFrameTime, 0, 'g', 4);
}
}

CFormatPropertyDialog::CFormatPropertyDialog(std::vector<CCaptureFormat> offered, const CCaptureFormat& current,
                                             QWidget* pOwner)
    : CCaptureDialog(pOwner, tr("Picture size")), m_offered(std::move(offered)), m_current(current),
      m_pList(new QListWidget)
{
    int nCurrentRow = -1;
    // Reads the member, since the parameter offered has already been moved from.
    for (const CCaptureFormat& format : m_offered)
    {
        m_pList->addItem(tr("%1 × %2, %3").arg(format.nWidth).arg(format.nHeight).arg(RateText(format.nFrameTime)));
        // The first match wins over later duplicates; without a match the row stays -1.
        if (nCurrentRow < 0 && format.IsSameSizeAndRate(current))
            nCurrentRow = m_pList->count() - 1;
    }
    m_pList->setCurrentRow(nCurrentRow);
    m_pList->setMinimumWidth(480);
    auto* pLabel = new QLabel(tr("&Size and frame rate:"));
    pLabel->setBuddy(m_pList);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pList, &QListWidget::itemActivated, this, &QDialog::accept);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pLabel);
    pLayout->addWidget(m_pList);
    pLayout->addWidget(pButtons);
    m_pList->setFocus();
}

CCaptureFormat CFormatPropertyDialog::GetChosenFormat() const
{
    const int nRow = m_pList->currentRow();
    // With no current row, currentRow gives -1, which must not become an index.
    if (nRow < 0 || nRow >= static_cast<int>(m_offered.size()))
        return m_current;
    return m_offered[static_cast<size_t>(nRow)];
}
