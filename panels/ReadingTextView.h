#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>

class CCaptureEngine;
class CReadAloud;
class QKeyEvent;
class QTextBrowser;
struct CRecognisedBlock;

// The page being read aloud as text: reflowed into one column at the window's width (never
// wider), in large print in the colour pair's colours, the word being spoken marked and kept
// in sight as the speech goes on. Ctrl with + and - makes the print larger and smaller; Esc and
// Ctrl+T close it.
class CReadingTextView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSmallestPoints = 16;
    static constexpr int kLargestPoints = 200;
    static constexpr int kFirstPoints = 48;

    CReadingTextView(CReadAloud& reader, const CCaptureEngine& engine, QWidget* pParent = nullptr);

    int GetPoints() const { return m_nPoints; }
    // The text shown, and the part of it marked as spoken (empty when none).
    QString GetText() const;
    QString GetMarkedText() const;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // Ctrl with + (or =) and - change the print's size; Esc and Ctrl+T close. True when taken.
    bool HandleKey(const QKeyEvent& key);
    void Clear();
    void AddBlock(const CRecognisedBlock& block);
    void MarkWord(int nIndex);
    void SetPoints(int nPoints);
    void ApplyColours();

    struct CWordPlace { int nStart; int nLength; };

    const CCaptureEngine& m_engine;
    QTextBrowser* m_pText;
    QVector<CWordPlace> m_places;
    int m_nMarked = -1;
    int m_nPoints = kFirstPoints;
};
