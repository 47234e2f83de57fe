#include "ReadingTextView.h"

#include "CaptureEngine.h"
#include "ColourPair.h"
#include "ReadAloud.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr double kPointStep = 1.25;

enum class EViewKey { None, Larger, Smaller, Close };

EViewKey ViewKey(const QKeyEvent& key)
{
    // Shift is left out: on many layouts + is a shifted key.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool bControl = modifiers == Qt::ControlModifier;
    if (bControl && (key.key() == Qt::Key_Plus || key.key() == Qt::Key_Equal))
        return EViewKey::Larger;
    if (bControl && key.key() == Qt::Key_Minus)
        return EViewKey::Smaller;
    if ((modifiers == Qt::NoModifier && key.key() == Qt::Key_Escape) || (bControl && key.key() == Qt::Key_T))
        return EViewKey::Close;
    return EViewKey::None;
}
}

CReadingTextView::CReadingTextView(CReadAloud& reader, const CCaptureEngine& engine, QWidget* pParent)
    : QWidget(pParent, Qt::Window)
    , m_engine(engine)
    , m_pText(new QTextBrowser(this))
{
    setWindowTitle(QCoreApplication::translate("Talwick", "Text read aloud"));
    setAccessibleName(windowTitle());
    m_pText->setAccessibleName(windowTitle());
    // One column, as wide as the window: the eye never travels sideways.
    m_pText->setLineWrapMode(QTextEdit::WidgetWidth);
    m_pText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pText->setFrameShape(QFrame::NoFrame);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pText);
    SetPoints(kFirstPoints);
    // Taken ahead of the text box, which has the focus and would keep some of them.
    m_pText->installEventFilter(this);
    // Opened while a page is read: what was recognised so far, as one paragraph.
    if (!reader.GetWords().isEmpty()) {
        AddBlock(CRecognisedBlock{reader.GetWords()});
        MarkWord(reader.GetSpokenIndex());
    }
    connect(&reader, &CReadAloud::PageStarted, this, &CReadingTextView::Clear);
    connect(&reader, &CReadAloud::BlockAdded, this, &CReadingTextView::AddBlock);
    connect(&reader, &CReadAloud::WordSpoken, this, &CReadingTextView::MarkWord);
}

QString CReadingTextView::GetText() const
{
    return m_pText->toPlainText();
}

QString CReadingTextView::GetMarkedText() const
{
    const QList<QTextEdit::ExtraSelection> marks = m_pText->extraSelections();
    return marks.isEmpty() ? QString() : marks.first().cursor.selectedText();
}

void CReadingTextView::showEvent(QShowEvent* pEvent)
{
    // The pair may have changed while the view was closed.
    ApplyColours();
    QWidget::showEvent(pEvent);
}

bool CReadingTextView::HandleKey(const QKeyEvent& key)
{
    switch (ViewKey(key)) {
    case EViewKey::Larger:
        SetPoints(static_cast<int>(m_nPoints * kPointStep + 0.5));
        return true;
    case EViewKey::Smaller:
        SetPoints(static_cast<int>(m_nPoints / kPointStep + 0.5));
        return true;
    case EViewKey::Close:
        close();
        return true;
    case EViewKey::None:
        break;
    }
    return false;
}

bool CReadingTextView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != m_pText)
        return QWidget::eventFilter(pWatched, pEvent);
    if (pEvent->type() == QEvent::KeyPress)
        return HandleKey(*static_cast<QKeyEvent*>(pEvent));
    // A view key comes to the text box as a key press, not to a shortcut of the program's.
    if (pEvent->type() == QEvent::ShortcutOverride && ViewKey(*static_cast<QKeyEvent*>(pEvent)) != EViewKey::None) {
        pEvent->accept();
        return true;
    }
    return false;
}

void CReadingTextView::keyPressEvent(QKeyEvent* pEvent)
{
    if (!HandleKey(*pEvent))
        QWidget::keyPressEvent(pEvent);
}

void CReadingTextView::hideEvent(QHideEvent* pEvent)
{
    // The keys go back to the window it was read over; not every window system does that.
    if (QWidget* pOwner = parentWidget(); pOwner && !pEvent->spontaneous())
        pOwner->activateWindow();
    QWidget::hideEvent(pEvent);
}

void CReadingTextView::Clear()
{
    m_pText->clear();
    m_places.clear();
    m_nMarked = -1;
}

void CReadingTextView::AddBlock(const CRecognisedBlock& block)
{
    QTextCursor cursor(m_pText->document());
    cursor.movePosition(QTextCursor::End);
    if (!m_places.isEmpty())
        cursor.insertBlock();
    for (int i = 0; i < block.words.size(); ++i) {
        if (i > 0)
            cursor.insertText(QStringLiteral(" "));
        m_places.append({cursor.position(), static_cast<int>(block.words[i].strText.size())});
        cursor.insertText(block.words[i].strText);
    }
}

void CReadingTextView::MarkWord(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_places.size())
        return;
    m_nMarked = nIndex;
    const CColourPair pair = ColourPairs()[m_engine.GetPicture().GetColourPair()];
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(m_pText->document());
    mark.cursor.setPosition(m_places[nIndex].nStart);
    mark.cursor.setPosition(m_places[nIndex].nStart + m_places[nIndex].nLength, QTextCursor::KeepAnchor);
    // The pair the other way round: the word stands out as much as the print does.
    mark.format.setBackground(QColor::fromRgb(pair.text));
    mark.format.setForeground(QColor::fromRgb(pair.paper));
    m_pText->setExtraSelections({mark});
    QTextCursor visible = mark.cursor;
    visible.clearSelection();
    m_pText->setTextCursor(visible);
    m_pText->ensureCursorVisible();
}

void CReadingTextView::SetPoints(int nPoints)
{
    m_nPoints = std::clamp(nPoints, kSmallestPoints, kLargestPoints);
    QFont font = m_pText->font();
    font.setPointSize(m_nPoints);
    m_pText->setFont(font);
}

void CReadingTextView::ApplyColours()
{
    const CColourPair pair = ColourPairs()[m_engine.GetPicture().GetColourPair()];
    QPalette palette = m_pText->palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(pair.paper));
    palette.setColor(QPalette::Text, QColor::fromRgb(pair.text));
    m_pText->setPalette(palette);
    if (m_nMarked >= 0)
        MarkWord(m_nMarked);
}
