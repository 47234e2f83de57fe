/*
 * Checks moving files to the trash from two sides. One test calls MoveFilesToTrash directly under
 * substituted HOME and XDG_DATA_HOME values and inspects the folders, names, info files and modes
 * that result. The other goes through the library's select and delete commands with a trash that
 * cannot be created, and looks at the notice, the files and the list. Both set the environment
 * before the call, because the trash's place follows from it; ScopedVariable puts the old values
 * back when its scope ends.
 */
#include "LibraryTestSupport.h"

#include "TrashFiles.h"
#include "UserNotice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Sets an environment variable for the test's lifetime; nullopt unsets it.
class ScopedVariable
{
public:
    // The old state is read in the initializer list, so it is saved before the body overwrites the
    // variable.
    ScopedVariable(const char* pName, const std::optional<QByteArray>& value)
        : m_pName(pName), m_bWasSet(qEnvironmentVariableIsSet(pName)), m_previous(qgetenv(pName))
    {
        if (value)
            qputenv(pName, *value);
        else
            qunsetenv(pName);
    }
    // qgetenv returns an empty array for an unset variable and for an empty one, so m_bWasSet
    // decides which of the two to restore.
    ~ScopedVariable()
    {
        if (m_bWasSet)
            qputenv(m_pName, m_previous);
        else
            qunsetenv(m_pName);
    }

private:
    // Kept as a pointer, not copied: the name must outlive the object, as the string literals
    // passed here do.
    const char* m_pName;
    bool m_bWasSet;
    QByteArray m_previous;
};

// Gives 0 when stat fails, so a missing folder fails the comparison with 0700. The mask drops the
// file type bits from st_mode.
mode_t ModeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

using TrashTest = LibraryTest;

// An account that has never had a trash, nor even ~/.local/share: the trash is made where
// file managers look for it, private to the user, never in the working folder.
TEST_F(TrashTest, TheHomeTrashIsMadeFromNothingWhereFileManagersLook)
{
    const QString home = m_root.path() + "/home";
    ASSERT_TRUE(QDir().mkpath(home));
    struct Case
    {
        const char* what;
        std::optional<QByteArray> dataHome;
        QString trash;          // where it must be made
        QString firstMade;      // the first folder that did not exist before
    };
    const Case cases[] = {
        {"no XDG_DATA_HOME", std::nullopt, home + "/.local/share/Trash", home + "/.local"},
        {"a relative XDG_DATA_HOME counts for nothing", QByteArray("relative/data"), home + "/.local/share/Trash",
         home + "/.local"},
        {"XDG_DATA_HOME not there yet", QFile::encodeName(m_root.path() + "/xdg/data"), m_root.path() + "/xdg/data/Trash",
         m_root.path() + "/xdg"},
    };
    const ScopedVariable homeVariable("HOME", QFile::encodeName(home));
    for (const Case& c : cases) {
        // The first two cases share ~/.local: without this the second would find the folders that
        // the first one made.
        ASSERT_TRUE(QDir(c.firstMade).removeRecursively());
        const ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
        // A name that needs encoding, twice: the second trashed file takes another name.
        const QString name = "my photo 100%.jpg";
        const QString path = PathOf(name);
        WritePicture(name, 8, 8);
        ASSERT_TRUE(MoveFilesToTrash({QFile::encodeName(path).toStdString()}).isEmpty()) << c.what;
        WritePicture(name, 8, 8);
        ASSERT_TRUE(MoveFilesToTrash({QFile::encodeName(path).toStdString()}).isEmpty()) << c.what;

        EXPECT_FALSE(QFile::exists(path)) << c.what;
        for (const QString& trashed : {name, QString("my photo 100%.2.jpg")}) {
            EXPECT_TRUE(QFile::exists(c.trash + "/files/" + trashed)) << c.what << " " << trashed.toStdString();
            QFile info(c.trash + "/info/" + trashed + ".trashinfo");
            ASSERT_TRUE(info.open(QIODevice::ReadOnly)) << c.what << " " << trashed.toStdString();
            const QString text = QString::fromUtf8(info.readAll());
            EXPECT_TRUE(QRegularExpression(
                            "^\\[Trash Info\\]\nPath=(.*)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$")
                            .match(text)
                            .hasMatch())
                << text.toStdString();
            // The slash is exempt from encoding, so the path ends in my%20photo%20100%25.jpg. Both
            // info files hold it, since both pictures came from the same place.
            EXPECT_TRUE(text.contains("\nPath=" + QUrl::toPercentEncoding(path, "/") + "\n")) << text.toStdString();
        }
        // Climbs from the trash to firstMade: Trash, share and .local for the home cases. It stops
        // at the home folder, whose path is shorter and which existed before.
        for (QString folder = c.trash; folder.size() >= c.firstMade.size(); folder = QFileInfo(folder).path())
            EXPECT_EQ(ModeOf(folder), 0700u) << c.what << " " << folder.toStdString();
        for (const char* sub : {"/files", "/info"})
            EXPECT_EQ(ModeOf(c.trash + sub), 0700u) << c.what << sub;
        EXPECT_FALSE(QFile::exists(m_root.path() + "/files")) << c.what;
        EXPECT_FALSE(QFile::exists(m_root.path() + "/info")) << c.what;
        EXPECT_FALSE(QFile::exists(m_root.path() + "/relative")) << c.what;
    }
}

TEST_F(TrashTest, FilesThatCannotGoToTheTrashAreReportedAndStayListed)
{
    WritePicture("a.jpg", 64, 48);
    WritePicture("b.jpg", 64, 48);
    ListAndWait();
    // A file where the trash folder should be: the trash cannot be made.
    const QString dataHome = m_root.path() + "/data";
    ASSERT_TRUE(QDir().mkpath(dataHome));
    QFile blocker(dataHome + "/Trash");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // HOME is redirected too, so a fallback to it would still land under m_root.
    const ScopedVariable home("HOME", QFile::encodeName(m_root.path() + "/home"));
    const ScopedVariable data("XDG_DATA_HOME", QFile::encodeName(dataHome));

    m_library->OnSelectAll();
    m_library->OnDeleteFiles();
    WaitForWorker();

    ASSERT_EQ(m_notices.size(), 1);
    const QString notice = m_notices[0];
    EXPECT_TRUE(notice.contains(m_folder)) << notice.toStdString();
    for (const char* name : {"a.jpg", "b.jpg"}) {
        EXPECT_TRUE(notice.contains(QString(name) + ": ")) << notice.toStdString();
        EXPECT_TRUE(QFile::exists(PathOf(name))) << name;
    }
    EXPECT_TRUE(notice.contains(dataHome + "/Trash")) << notice.toStdString();
    // Creating a folder beneath a regular file fails with ENOTDIR. strerror answers in the
    // locale's encoding, hence fromLocal8Bit.
    EXPECT_TRUE(notice.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR)))) << notice.toStdString();
    EXPECT_EQ(CUserNotice::Instance().GetLastText(), notice);
    // Listed again: both stayed, so both are still there.
    ASSERT_EQ(m_pList->count(), 2);
    ExpectListMatchesNames();
}
