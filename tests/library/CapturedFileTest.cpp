#include "LibraryTestSupport.h"

#include "CaptureFolderScan.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidgetItem>

#include <map>

namespace {

bool IsNear(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16 && std::abs(a.blue() - b.blue()) <= 16;
}

} // namespace

// The items of a listing and the pictures they show, by name.
class CapturedFileTest : public LibraryTest
{
protected:
    struct SShown
    {
        const QListWidgetItem* pItem;
        qint64 nIcon;
    };

    std::map<std::string, SShown> Shown() const
    {
        std::map<std::string, SShown> shown;
        for (int i = 0; i < m_pList->count(); ++i)
            shown[m_library->GetFileNames()[i]] = {m_pList->item(i), m_pList->item(i)->icon().cacheKey()};
        return shown;
    }

    // The names a listing of the folder would show now, in its order.
    std::vector<std::string> ListedNow() const
    {
        std::vector<std::string> names;
        for (const std::string& name : ScanCaptureFolder(Folder()))
            names.push_back(QString::fromStdString(name).toLower().toStdString());
        return names;
    }
};

// A capture shows one more item, where a listing would put it; the items already there stay
// the same objects with the same pictures, so nothing was listed or drawn again.
TEST_F(CapturedFileTest, ACaptureAddsOneItemInTheFolderOrderAndLeavesTheOthers)
{
    for (int i = 0; i < 40; ++i)
        WritePicture(QString("shot%1.jpg").arg(i, 2, 10, QChar('0')), 64, 48, Qt::blue);
    ListAndWait();
    const auto before = Shown();

    for (const char* name : {"new-a.jpg", "new-b.png"}) {
        SCOPED_TRACE(name);
        WritePicture(name, 64, 48, Qt::green);
        m_library->AddCapturedFile(Folder() + "/" + name);

        EXPECT_EQ(m_library->GetFileNames(), ListedNow());
        ExpectListMatchesNames();
        WaitForWorker();
        EXPECT_TRUE(IsNear(ThumbnailOf(IndexOf(name)).pixelColor(35, 26), Qt::green));
    }
    ASSERT_EQ(m_pList->count(), 42);
    const auto after = Shown();
    for (const auto& [name, shown] : before) {
        SCOPED_TRACE(name);
        ASSERT_EQ(after.count(name), 1u);
        EXPECT_EQ(after.at(name).pItem, shown.pItem);
        EXPECT_EQ(after.at(name).nIcon, shown.nIcon);
    }
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

// A capture under a name already listed redraws that item alone; a file that is not there,
// not in the capture folder or no media file changes nothing.
TEST_F(CapturedFileTest, OnlyANewMediaFileOfTheCaptureFolderChangesTheList)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        WritePicture(name, 64, 48, Qt::blue);
    const QString other = m_root.path() + "/other";
    ASSERT_TRUE(QDir().mkpath(other));
    ListAndWait();
    const auto before = Shown();

    const struct
    {
        const char* pszWhat;
        QString path;
        QColor colour;      // written there in that colour, unless invalid
        QColor bShown;      // the colour b.jpg shows afterwards
    } cases[] = {
        {"elsewhere", other + "/b.jpg", Qt::green, Qt::blue},
        {"missing", PathOf("gone.jpg"), QColor(), Qt::blue},
        {"no media", PathOf("notes.txt"), Qt::green, Qt::blue},
        {"a folder", PathOf("shots.jpg"), QColor(), Qt::blue},
        {"written over", PathOf("b.jpg"), Qt::green, Qt::green},
    };
    ASSERT_TRUE(QDir().mkpath(PathOf("shots.jpg")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        if (c.colour.isValid()) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(c.colour);
            ASSERT_TRUE(picture.save(c.path, "JPEG"));
            // Another second: a cached thumbnail of the old picture is stale.
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        }
        m_library->AddCapturedFile(QFile::encodeName(c.path).toStdString());
        WaitForWorker();

        ASSERT_EQ(m_pList->count(), 3);
        const auto after = Shown();
        for (const auto& [name, shown] : before)
            EXPECT_EQ(after.at(name).pItem, shown.pItem) << name;
        EXPECT_TRUE(IsNear(ThumbnailOf(IndexOf("b.jpg")).pixelColor(35, 26), c.bShown));
        EXPECT_EQ(after.at("a.jpg").nIcon, before.at("a.jpg").nIcon);
    }
}

// Files removed or put in from outside since the listing: a capture lists the folder again,
// and the list shows the folder as it is.
TEST_F(CapturedFileTest, ACaptureAfterChangesFromOutsideListsTheFolderAgain)
{
    const struct
    {
        const char* pszWhat;
        const char* pszRemoved;   // null: none
        const char* pszPutIn;     // null: none
    } cases[] = {
        {"a file removed", "a.jpg", nullptr},
        {"a file put in", nullptr, "outside.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        for (const char* name : {"a.jpg", "b.jpg"})
            WritePicture(name, 64, 48, Qt::blue);
        ListAndWait();
        if (c.pszRemoved)
            ASSERT_TRUE(QFile::remove(PathOf(c.pszRemoved)));
        if (c.pszPutIn)
            WritePicture(c.pszPutIn, 64, 48, Qt::blue);
        WritePicture("new.jpg", 64, 48, Qt::green);

        m_library->AddCapturedFile(Folder() + "/new.jpg");
        WaitForWorker();

        EXPECT_EQ(m_library->GetFileNames(), ListedNow());
        ExpectListMatchesNames();
        EXPECT_TRUE(IsNear(ThumbnailOf(IndexOf("new.jpg")).pixelColor(35, 26), Qt::green));
        QDir(m_folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }
}
