#include "LibraryTestSupport.h"

#include "ThumbnailPainter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QScrollBar>
#include <QTimer>

#include <unistd.h>


namespace {

constexpr int kFiles = 20000;

} // namespace

// A capture folder of 20,000 snapshots in a list of the main window's size.
class LargeFolderTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        WritePicture("shot00000.jpg", 16, 12, Qt::blue);
        const std::string first = Folder() + "/shot00000.jpg";
        for (int i = 1; i < kFiles; ++i) {
            const std::string path = Folder() + QString("/shot%1.jpg").arg(i, 5, 10, QChar('0')).toStdString();
            ASSERT_EQ(::link(first.c_str(), path.c_str()), 0) << path;
        }
        m_window->resize(240, 700);
        m_pList->setGeometry(0, 40, 200, 640);
        m_window->show();
    }

    bool IsDrawn(int row) const { return ThumbnailOf(row) != BlankThumbnail(); }
    int CountDrawn() const
    {
        int nDrawn = 0;
        for (int row = 0; row < m_pList->count(); ++row)
            nDrawn += IsDrawn(row);
        return nDrawn;
    }
    std::vector<int> VisibleRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < m_pList->count(); ++row) {
            if (m_pList->viewport()->rect().intersects(m_pList->visualItemRect(m_pList->item(row))))
                rows.push_back(row);
        }
        return rows;
    }
    // Handles events until every item in view but nExcept shows its thumbnail and nothing
    // more is to come. Only an upper bound: the sanitizer build lists 20,000 files several
    // times slower than the plain one.
    void WaitForVisibleThumbnails(int nExcept = -1)
    {
        const QDeadlineTimer deadline(90000);
        QTimer ticker;
        ticker.start(50);
        const auto isDone = [this, nExcept] {
            if (m_library->IsWorkerRunning())
                return false;
            for (int row : VisibleRows()) {
                if (row != nExcept && !IsDrawn(row))
                    return false;
            }
            return true;
        };
        while (!isDone() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        ASSERT_TRUE(isDone()) << "the thumbnails in view did not arrive in time";
    }
};

TEST_F(LargeFolderTest, ItemsComeInTurnsAndThumbnailsStayWithinTheBound)
{
    m_library->ListCaptureFolder(Folder());
    // Nothing handled yet: the first items are there, the rest follow turn by turn.
    ASSERT_EQ(m_pList->count(), CMediaLibrary::kItemsPerTurn);

    WaitForVisibleThumbnails();
    ExpectListMatchesNames();
    ASSERT_FALSE(VisibleRows().empty());
    EXPECT_EQ(VisibleRows().front(), 0);
    EXPECT_EQ(CountDrawn(), CMediaLibrary::kMaxHeldThumbnails);
    EXPECT_TRUE(IsDrawn(0));
    EXPECT_FALSE(IsDrawn(kFiles - 1));

    // Scrolled to the end: the items there are drawn, those at the start give theirs up.
    m_pList->scrollToBottom();
    WaitForVisibleThumbnails();
    EXPECT_EQ(VisibleRows().back(), kFiles - 1);
    EXPECT_LE(CountDrawn(), CMediaLibrary::kMaxHeldThumbnails);
    EXPECT_FALSE(IsDrawn(0));

    // Back at the start, a file gone meanwhile keeps a white item; the others are drawn again.
    ASSERT_EQ(::unlink((Folder() + "/" + m_library->GetFileNames()[0]).c_str()), 0);
    m_pList->scrollToTop();
    WaitForVisibleThumbnails(0);
    EXPECT_EQ(VisibleRows().front(), 0);
    EXPECT_FALSE(IsDrawn(0));
    EXPECT_LE(CountDrawn(), CMediaLibrary::kMaxHeldThumbnails);
    EXPECT_EQ(m_pList->count(), kFiles);
}
