#include "TextContrast.h"

#include "SkinLibrary.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinimumGlyphSide = 12;

double Linear(int nChannel)
{
    const double c = nChannel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double PointSize(const QWidget& widget)
{
    const QFont& font = widget.font();
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() * 72.0 / widget.logicalDpiY();
}

QRect InWindow(const QWidget& widget, const QRect& rect)
{
    return QRect(widget.mapTo(widget.window(), rect.topLeft()), rect.size());
}

void AddItemTexts(QAbstractItemView& view, std::vector<CShownText>& texts)
{
    const QAbstractItemModel* pModel = view.model();
    if (!pModel)
        return;
    QWidget& viewport = *view.viewport();
    const QRect shown = viewport.rect();
    const int nColumns = qobject_cast<QHeaderView*>(&view) ? 0 : pModel->columnCount(view.rootIndex());
    for (int nRow = 0; nRow < pModel->rowCount(view.rootIndex()); ++nRow) {
        for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
            const QModelIndex index = pModel->index(nRow, nColumn, view.rootIndex());
            const QString text = index.data(Qt::DisplayRole).toString();
            QRect rect = view.visualRect(index).intersected(shown);
            if (text.isEmpty() || rect.height() < 8)
                continue;
            // The print only: an item's icon lies left of its text, or above it in icon mode.
            if (!index.data(Qt::DecorationRole).isNull()) {
                auto* pList = qobject_cast<QListView*>(&view);
                if (pList && pList->viewMode() == QListView::IconMode)
                    rect.setTop(rect.top() + view.iconSize().height() + 2);
                else
                    rect.setLeft(rect.left() + view.iconSize().width() + 8);
            }
            if (rect.width() > 8 && rect.height() > 8)
                texts.push_back({text, InWindow(viewport, rect), PointSize(view)});
        }
    }
}

void AddHeaderTexts(QHeaderView& header, std::vector<CShownText>& texts)
{
    const QAbstractItemModel* pModel = header.model();
    if (!pModel)
        return;
    for (int nSection = 0; nSection < header.count(); ++nSection) {
        if (header.isSectionHidden(nSection))
            continue;
        const QString text = pModel->headerData(nSection, header.orientation(), Qt::DisplayRole).toString();
        const int nPosition = header.sectionViewportPosition(nSection);
        const QRect rect = header.orientation() == Qt::Horizontal
            ? QRect(nPosition, 0, header.sectionSize(nSection), header.height())
            : QRect(0, nPosition, header.width(), header.sectionSize(nSection));
        const QRect inner = rect.adjusted(3, 3, -3, -3).intersected(header.viewport()->rect());
        if (!text.isEmpty() && inner.isValid())
            texts.push_back({text, InWindow(*header.viewport(), inner), PointSize(header)});
    }
}

void AddWidgetText(QWidget& widget, std::vector<CShownText>& texts)
{
    // Inside frames and outlines, which are no print.
    const auto add = [&](const QString& text, const QRect& rect) {
        if (!text.trimmed().isEmpty() && rect.width() > 4 && rect.height() > 4)
            texts.push_back({text, InWindow(widget, rect), PointSize(widget)});
    };
    if (auto* pMenu = qobject_cast<QMenu*>(&widget)) {
        for (QAction* pAction : pMenu->actions()) {
            if (pAction->isVisible() && !pAction->isSeparator())
                add(pAction->text(), pMenu->actionGeometry(pAction).adjusted(4, 4, -4, -4));
        }
    } else if (auto* pLabel = qobject_cast<QLabel*>(&widget)) {
        if (pLabel->pixmap().isNull())
            add(pLabel->text(), pLabel->contentsRect());
    } else if (auto* pButton = qobject_cast<QAbstractButton*>(&widget)) {
        // A skinned button shows its glyph in the text colour, with or without its text; a
        // glyph squeezed below kMinimumGlyphSide is no sign to measure.
        const QRect inner = pButton->rect().adjusted(6, 6, -6, -6);
        if (SkinGetControlSkin(pButton).isEmpty())
            add(pButton->text(), inner);
        else if (std::min(inner.width(), inner.height()) >= kMinimumGlyphSide)
            add(pButton->accessibleName(), inner);
    } else if (auto* pEdit = qobject_cast<QLineEdit*>(&widget)) {
        add(pEdit->text(), pEdit->rect().adjusted(5, 5, -5, -5));
    } else if (auto* pCombo = qobject_cast<QComboBox*>(&widget)) {
        if (!pCombo->isEditable())
            add(pCombo->currentText(), pCombo->rect().adjusted(5, 5, -5, -5));
    } else if (auto* pTabs = qobject_cast<QTabBar*>(&widget)) {
        for (int i = 0; i < pTabs->count(); ++i)
            add(pTabs->tabText(i), pTabs->tabRect(i).adjusted(4, 4, -4, -4));
    } else if (auto* pHeader = qobject_cast<QHeaderView*>(&widget)) {
        AddHeaderTexts(*pHeader, texts);
    } else if (auto* pView = qobject_cast<QAbstractItemView*>(&widget)) {
        AddItemTexts(*pView, texts);
    }
}

} // namespace

double RelativeLuminance(QRgb colour)
{
    return 0.2126 * Linear(qRed(colour)) + 0.7152 * Linear(qGreen(colour)) + 0.0722 * Linear(qBlue(colour));
}

double ContrastRatio(QRgb first, QRgb second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

CTextContrast MeasureTextContrast(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty())
        return {};
    const QImage pixels = image.copy(area).convertToFormat(QImage::Format_RGB32);
    std::vector<std::pair<double, QRgb>> samples;
    samples.reserve(static_cast<size_t>(area.width()) * area.height());
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* pRow = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            samples.emplace_back(RelativeLuminance(pRow[x]), pRow[x]);
    }
    std::sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t nRank = std::min(samples.size() - 1, std::max<size_t>(4, samples.size() / 400));
    const QRgb background = samples[samples.size() / 2].second;
    const QRgb darkest = samples[nRank].second;
    const QRgb lightest = samples[samples.size() - 1 - nRank].second;
    const double dDark = ContrastRatio(darkest, background);
    const double dLight = ContrastRatio(lightest, background);
    return dDark >= dLight ? CTextContrast{darkest, background, dDark} : CTextContrast{lightest, background, dLight};
}

std::vector<CShownText> ShownTexts(QWidget& window)
{
    std::vector<CShownText> texts;
    AddWidgetText(window, texts);
    for (QWidget* pWidget : window.findChildren<QWidget*>()) {
        if (pWidget->window() == &window && pWidget->isVisibleTo(&window))
            AddWidgetText(*pWidget, texts);
    }
    return texts;
}

QImage CompositeOver(const QImage& image, double dOpacity, QColor under)
{
    QImage result(image.size(), QImage::Format_RGB32);
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(under);
    QPainter painter(&result);
    painter.setOpacity(dOpacity);
    painter.drawImage(QPoint(0, 0), image);
    return result;
}
