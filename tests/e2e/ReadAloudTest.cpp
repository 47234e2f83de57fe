// Reading the page aloud as the user does it: the key reads, pauses and stops, the spoken word
// is framed on the picture and marked in the text view, full screen gives Escape to the voice
// first, and a snapshot can keep its page's text. The speech plays into a sink that needs no
// sound device.

#include "CaptureEngine.h"
#include "ColourPair.h"
#include "Dialog2D.h"
#include "FullScreenBar.h"
#include "FullScreenWindow.h"
#include "EndToEndTest.h"
#include "MainWindowControls.h"
#include "ReadAloud.h"
#include "ReadingTextView.h"
#include "SpokenWordMark.h"
#include "VideoWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kReadingWait = 60000;   // recognition of a 1080p page, on a busy machine

// The main window's reader replaced by one that plays into a sink of its own for as long as
// this lives.
class CSilentReader
{
public:
    explicit CSilentReader(CMainWindow& dlg)
        : m_dlg(dlg)
        , m_previous(dlg.m_pReadAloud)
        , m_reader(dlg.m_engine, QStringLiteral("fakesink sync=true"))
    {
        dlg.m_pReadAloud = &m_reader;
        // The window opens the text view of the reader it was made with when that asks.
        QObject::connect(&m_reader, &CReadAloud::TextViewToggled, m_previous, &CReadAloud::TextViewToggled);
    }
    ~CSilentReader() { m_dlg.m_pReadAloud = m_previous; }
    CReadAloud& operator*() { return m_reader; }
    CReadAloud* operator->() { return &m_reader; }

private:
    CMainWindow& m_dlg;
    CReadAloud* m_previous;
    CReadAloud m_reader;
};

// Words of the demonstration page's middle band, which the 16:9 frame shows.
bool HasPageWords(const QString& strText)
{
    return strText.contains(QStringLiteral("reading"), Qt::CaseInsensitive)
        && strText.contains(QStringLiteral("Thursday"), Qt::CaseInsensitive);
}

QString Joined(const QVector<CRecognisedWord>& words)
{
    QStringList texts;
    for (const CRecognisedWord& word : words)
        texts << word.strText;
    return texts.join(' ');
}

} // namespace

TEST_F(EndToEndTest, TheKeyReadsThePageAndTheSpokenWordIsFramedAndMarkedInTheText)
{
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        ASSERT_TRUE(Is2DReady());
        CSilentReader reader(Dlg());
        QSignalSpy spoken(&*reader, &CReadAloud::WordSpoken);
        QWidget* pPicture = Control(IDC_PICTURE);

        Press(pPicture, Qt::Key_T);
        ASSERT_TRUE(WaitFor([&] { return spoken.count() >= 3; }, kReadingWait)) << "words are spoken";
        EXPECT_EQ(spoken.first().at(0).toInt(), 0) << "from the first word of the page";
        Press(pPicture, Qt::Key_T);
        ASSERT_TRUE(WaitFor([&] { return reader->GetReader().GetState() == CPageReader::EState::Paused; }))
            << "T again pauses";
        EXPECT_TRUE(reader->IsReading());
        ASSERT_TRUE(WaitFor([&] { return HasPageWords(Joined(reader->GetWords())); }, kReadingWait))
            << "the page's words: " << Joined(reader->GetWords()).toStdString();

        // Paused, the frame stays round the word last spoken, in the pair's print edged in its
        // paper.
        const int nSpoken = reader->GetSpokenIndex();
        ASSERT_GE(nSpoken, 0);
        const CRecognisedWord word = reader->GetWords()[nSpoken];
        const QImage page = Dlg().m_engine.GetFrames().CopyPageForReading();
        const QRectF share(word.rcBox.x() / double(page.width()), word.rcBox.y() / double(page.height()),
                           word.rcBox.width() / double(page.width()), word.rcBox.height() / double(page.height()));
        CVideoWindow* pVideo = Dlg().m_engine.GetVideoWindow();
        ASSERT_NE(pVideo, nullptr);
        const QRectF onScreen = MapFrameShare(share, Dlg().m_engine.GetView(), QRectF(pVideo->rect()));
        const int nThickness = std::max(3, pVideo->height() / 200);
        const QPoint topSide(static_cast<int>(onScreen.center().x()),
                             static_cast<int>(onScreen.top() - 2 * nThickness));
        const CColourPair pair = ColourPairs()[Dlg().m_engine.GetPicture().GetColourPair()];
        bool bFramed = false;
        const QImage framed = WaitForPicture(
            [&](const QImage& picture) {
                return picture.pixel(topSide) == (pair.text | 0xFF000000u)
                    && picture.pixel(topSide - QPoint(0, nThickness / 2 + 1)) == (pair.paper | 0xFF000000u);
            },
            bFramed);
        EXPECT_TRUE(bFramed) << "the frame's top side above '" << word.strText.toStdString() << "' at "
                             << topSide.x() << "," << topSide.y();

        // The text view shows the page and marks the same word.
        Press(pPicture, Qt::Key_T, Qt::ControlModifier);
        QPointer<CReadingTextView> pView;
        ASSERT_TRUE(WaitFor([&] {
            for (QWidget* pWidget : QApplication::topLevelWidgets())
                if (auto* pFound = qobject_cast<CReadingTextView*>(pWidget); pFound && pFound->isVisible())
                    pView = pFound;
            return pView != nullptr;
        })) << "Ctrl+T opens the text";
        // Keys reach the window that the window system has made active, which takes a moment.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pView)) << "the text takes the keyboard";
        EXPECT_TRUE(HasPageWords(pView->GetText())) << pView->GetText().toStdString();
        EXPECT_EQ(pView->GetMarkedText(), word.strText);
        const int nPoints = pView->GetPoints();
        Press(pView, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_GT(pView->GetPoints(), nPoints) << "Ctrl++ makes the print larger";
        Press(pView, Qt::Key_Escape);
        ASSERT_TRUE(WaitFor([&] { return !pView || !pView->isVisible(); })) << "Esc closes it";
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Dlg())) << "the keyboard goes back to the main window";

        // Escape stops: nothing is read, nothing more is spoken.
        Press(pPicture, Qt::Key_T);
        ASSERT_TRUE(WaitFor([&] { return reader->GetReader().GetState() != CPageReader::EState::Paused; }));
        Press(pPicture, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] { return !reader->IsReading(); })) << "Escape stops reading";
        const int nSpokenAtStop = spoken.count();
        QTest::qWait(500);
        EXPECT_EQ(spoken.count(), nSpokenAtStop) << "no word after the stop";
        EXPECT_TRUE(Dlg().isVisible()) << "and the window stays";
    });
}

TEST_F(EndToEndTest, InFullScreenEscapeStopsTheVoiceBeforeItLeaves)
{
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        ASSERT_TRUE(Is2DReady());
        CSilentReader reader(Dlg());
        Click(Control2D(CDialog2D::IDC_FULLSCREEN));
        ASSERT_TRUE(WaitFor([&] { return Dlg().m_pFullBar && Dlg().m_pFullWindow && Dlg().m_pFullBar->isVisible(); }));
        QSignalSpy spoken(&*reader, &CReadAloud::WordSpoken);
        Click(Dlg().m_pFullBar->GetDlgItem(CFullScreenBar::IDC_READ));
        ASSERT_TRUE(WaitFor([&] { return spoken.count() >= 1; }, kReadingWait)) << "the bar's button reads";

        Press(Dlg().m_pFullWindow, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] { return !reader->IsReading(); })) << "the first Escape stops reading";
        EXPECT_TRUE(Dlg().m_pFullWindow && Dlg().m_pFullWindow->isVisible()) << "and full screen stays";
        Press(Dlg().m_pFullWindow, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] { return !Dlg().m_pFullWindow; })) << "the second leaves full screen";
    });
}

TEST_F(EndToEndTest, ASnapshotKeepsItsPagesTextBesideIt)
{
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        ASSERT_TRUE(Is2DReady());
        CSilentReader reader(Dlg());
        reader->SetSavingText(true);
        Click(Control2D(CDialog2D::IDC_CAPTURE));
        QStringList texts;
        ASSERT_TRUE(WaitFor([&] { return !(texts = FilesIn(m_captureFolder, ".txt")).isEmpty(); }, kReadingWait))
            << "a text file appears";
        const QStringList snapshots = FilesIn(m_captureFolder, ".jpg");
        ASSERT_EQ(snapshots.size(), 1);
        EXPECT_EQ(QFileInfo(texts.first()).completeBaseName(), QFileInfo(snapshots.first()).completeBaseName())
            << "named as its snapshot";
        QFile text(QDir(m_captureFolder).filePath(texts.first()));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        EXPECT_TRUE(HasPageWords(QString::fromUtf8(text.readAll())));
    });
}
