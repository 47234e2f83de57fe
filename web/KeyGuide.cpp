/*
 * Shows an HTML file or a plain message in one label, yellow on black. ShowGuide reads the file
 * anew at each call; when it cannot be opened, the reported reason also becomes the label's text
 * through ShowMessage. Each of the two sets both wrapping and format, as either may follow the
 * other.
 */
#include "KeyGuide.h"

#include "BannerWorker.h"
#include "UserNotice.h"

#include <QFile>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWeb)

namespace {

// The page's own margins (its body's padding), which rich text leaves out.
constexpr int kMarginX = 4;
constexpr int kMarginY = 2;

} // namespace

CKeyGuide::CKeyGuide(QWidget* pParent)
    : QLabel(pParent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, QColor(0xff, 0xff, 0x00));
    setPalette(palette);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(kMarginX, kMarginY, kMarginX, kMarginY);
    ShowGuide();
}

void CKeyGuide::ShowGuide()
{
    const QString path = QString::fromStdString(CBannerWorker::LocalPage());
    QFile page(path);
    if (!page.open(QIODevice::ReadOnly)) {
        const QString text = tr("The key guide %1 could not be read: %2").arg(path, page.errorString());
        ReportFailure(lcWeb(), text);
        ShowMessage(text);
        return;
    }
    setWordWrap(false);
    setTextFormat(Qt::RichText);
    setText(QString::fromUtf8(page.readAll()));
}

void CKeyGuide::ShowMessage(const QString& text)
{
    setWordWrap(true);
    // A path or error text holding "<" must not be read as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
}
