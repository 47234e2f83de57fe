/*
 * Takes over the painting of skinned buttons. The event filter catches a button's paint event,
 * finds the look by the skin name stored on the button and hands both to Paint, which picks the
 * state's colours, draws plate and frame and then divides the inner area between glyph and text.
 * The look is searched at every paint, so a reloaded or emptied skin counts from the next one. The
 * skin file is held by reference and must outlive the painter.
 */
#include "SkinButtonPainter.h"

#include "ReadableFont.h"
#include "SkinFile.h"
#include "SkinGlyph.h"
#include "SkinLibrary.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kBorderWidth = 2;
constexpr int kFocusWidth = 4;
// Measured from the wider focus frame, so the content does not move when the focus comes or goes.
constexpr int kPadding = kFocusWidth + 2;
constexpr int kGap = 4;

struct StateColours
{
    QColor text;
    QColor background;
    QColor outline;
};

StateColours ColoursOf(const QAbstractButton& button, const CSkinScheme& scheme)
{
    // Tested first, so a disabled button that is also checked looks disabled.
    if (!button.isEnabled())
        return {scheme.disabledText, scheme.disabledBackground, scheme.disabledText};
    if (button.isDown() || button.isChecked())
        return {scheme.pressedText, scheme.pressedBackground, scheme.border};
    return {scheme.text, scheme.background, scheme.border};
}

void DrawFrame(QPainter& painter, const QRect& rect, const QColor& colour, int nWidth, Qt::PenStyle style)
{
    painter.setPen(QPen(colour, nWidth, style, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its line, so the rectangle shrinks by half the width: a 4 pixel frame
    // moves in by 2 and its outer edge stays within the button.
    const qreal dInset = nWidth / 2.0;
    painter.drawRect(QRectF(rect).adjusted(dInset, dInset, -dInset, -dInset));
}

} // namespace

CSkinButtonPainter::CSkinButtonPainter(const CSkinFile& skin)
    : m_skin(skin)
{
}

bool CSkinButtonPainter::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::Paint)
        return false;
    auto* pButton = qobject_cast<QAbstractButton*>(pWatched);
    const CSkinLook* pLook = pButton ? m_skin.FindControl(SkinGetControlSkin(pButton)) : nullptr;
    if (!pLook)
        return false;   // no skin (any more): the platform draws it
    Paint(*pButton, *pLook);
    // True ends the event here, so the button's own painting does not run over this one.
    return true;
}

void CSkinButtonPainter::Paint(QAbstractButton& button, const CSkinLook& look)
{
    const StateColours colours = ColoursOf(button, look.scheme);
    const QRect rect = button.rect();

    QPainter painter(&button);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, colours.background);
    if (button.hasFocus())
        DrawFrame(painter, rect, look.scheme.focus, kFocusWidth, Qt::SolidLine);
    else
        DrawFrame(painter, rect, colours.outline, kBorderWidth, button.isEnabled() ? Qt::SolidLine : Qt::DashLine);

    const QRect content = rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QFont font = ReadableFont(button.font(), true);
    const QFontMetrics metrics(font);
    const QString text = button.text();
    painter.setFont(font);
    painter.setPen(colours.text);

    if (!look.pGlyph) {
        painter.drawText(content, Qt::AlignCenter | Qt::TextWordWrap, text);
        return;
    }

    constexpr int kUnderFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    constexpr int kBesideFlags = Qt::AlignLeft | Qt::AlignVCenter;
    const int nTextHeight = text.isEmpty() ? 0 : metrics.boundingRect(content, kUnderFlags, text).height();
    // Measured as one line, since text beside the glyph is not wrapped.
    const int nTextWidth = metrics.horizontalAdvance(text);
    QRect glyphArea = content;
    QRect textArea;
    int nTextFlags = kUnderFlags;
    // Glyph above text is tried first: a content height of 100 with text 20 high leaves 100 - 20 -
    // 4 = 76, enough for the minimum of 48. At height 60 only 36 remain, so the next branch tries
    // them side by side. If neither fits, textArea stays invalid and the glyph gets the whole
    // content.
    if (!text.isEmpty() && content.height() - nTextHeight - kGap >= kMinimumGlyph) {
        glyphArea.setBottom(content.bottom() - nTextHeight - kGap);
        // QRect::bottom() is the last row inside, hence the 1: with content rows 0 to 99 the glyph
        // ends at row 75 and the text starts at row 80.
        textArea = QRect(content.left(), glyphArea.bottom() + 1 + kGap, content.width(), nTextHeight);
    } else if (!text.isEmpty() && content.width() - nTextWidth - kGap >= kMinimumGlyph
               && content.height() >= kMinimumGlyph) {
        // No wider than high, so the text stays close to the glyph: content 200 by 60 with text 80
        // wide gives a glyph width of min(60, 116) = 60, and the text starts 64 from the left.
        glyphArea.setWidth(std::min(content.height(), content.width() - nTextWidth - kGap));
        textArea = QRect(glyphArea.right() + 1 + kGap, content.top(), nTextWidth, content.height());
        nTextFlags = kBesideFlags;
    }

    // The glyph is square, so the shorter side decides and the rest is split evenly around it. In
    // a button smaller than its padding the side is not positive, and Pixmap then returns a null
    // pixmap.
    const int nSide = std::min(glyphArea.width(), glyphArea.height());
    const QPixmap glyph = look.pGlyph->Pixmap(nSide, colours.text, button.devicePixelRatioF());
    const QRect glyphRect(glyphArea.left() + (glyphArea.width() - nSide) / 2,
                          glyphArea.top() + (glyphArea.height() - nSide) / 2, nSide, nSide);
    painter.drawPixmap(glyphRect, glyph);
    if (textArea.isValid())
        painter.drawText(textArea, nTextFlags, text);
}
