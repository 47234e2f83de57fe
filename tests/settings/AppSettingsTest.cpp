#include "AppSettings.h"
#include "AppUtility.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class CScopedEnvironment
{
public:
    CScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~CScopedEnvironment()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

std::string SettingsFile(const std::string& folder, const std::string& web, const std::string& numbers)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta>\r\n<folder>" + folder + "</folder>\r\n" +
           (web.empty() ? "<web/>" : "<web>" + web + "</web>") + "\r\n" + numbers + "</orvanta>\r\n";
}

// Each test runs in its own empty working directory, since the settings file is
// "config.xml" there.
class AppSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        fs::current_path(m_work.Path());
        fs::create_directory(AppFolder());
    }
    void TearDown() override { fs::current_path(m_previous); }

    std::string AppFolder() const { return m_work.File("app"); }
    std::vector<std::string> FilesHere() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_work.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    CTemporaryFolder m_work;
    fs::path m_previous;
};

} // namespace

TEST_F(AppSettingsTest, WithoutAFileTheDefaultsAreWrittenInNineLines)
{
    CAppSettings settings(AppFolder());
    EXPECT_EQ(settings.folder, AppFolder() + "/Images");
    EXPECT_TRUE(fs::is_directory(settings.folder));
    EXPECT_EQ(settings.LoadSettings(), 0);
    EXPECT_EQ(settings.folder, AppFolder() + "/Images");
    EXPECT_EQ(settings.web, "");
    EXPECT_EQ(settings.m_bShow3DModeButton, 1);

    EXPECT_EQ(settings.SaveSettings(), 1);
    EXPECT_EQ(ReadWholeFile("config.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta>\r\n"
              "<folder>" + AppFolder() + "/Images</folder>\r\n"
              "<web/>\r\n"
              "<offsetX>0</offsetX>\r\n"
              "<offsetY>0</offsetY>\r\n"
              "<m_nDefault3DMode>0</m_nDefault3DMode>\r\n"
              "<m_n3DColor>0</m_n3DColor>\r\n"
              "<m_bShow3DModeButton>1</m_bShow3DModeButton>\r\n"
              "</orvanta>\r\n");
    EXPECT_EQ(FilesHere(), (std::vector<std::string>{"app", "config.xml"}));
}

TEST_F(AppSettingsTest, SavedSettingsReadBackUnchanged)
{
    CAppSettings settings(AppFolder());
    settings.folder = "/data/R&D <scans> \"x\" 'y' \xC3\xA9";
    settings.web = "http://example.invalid/?a=1&b=2";
    settings.offsetX = -3;
    settings.offsetY = 2147483647;
    settings.m_nDefault3DMode = 2;
    settings.m_n3DColor = 4;
    settings.m_bShow3DModeButton = 0;
    settings.SaveSettings();
    EXPECT_NE(ReadWholeFile("config.xml").find("<folder>/data/R&amp;D &lt;scans&gt; \"x\" 'y' \xC3\xA9</folder>"),
              std::string::npos);

    CAppSettings loaded(AppFolder());
    EXPECT_EQ(loaded.LoadSettings(), 1);
    EXPECT_EQ(loaded.folder, settings.folder);
    EXPECT_EQ(loaded.web, settings.web);
    EXPECT_EQ(loaded.offsetX, -3);
    EXPECT_EQ(loaded.offsetY, 2147483647);
    EXPECT_EQ(loaded.m_nDefault3DMode, 2);
    EXPECT_EQ(loaded.m_n3DColor, 4);
    EXPECT_EQ(loaded.m_bShow3DModeButton, 0);

    // An empty folder is written as an empty element.
    loaded.folder.clear();
    loaded.SaveSettings();
    EXPECT_NE(ReadWholeFile("config.xml").find("\r\n<folder/>\r\n"), std::string::npos);
}

TEST_F(AppSettingsTest, LoadReadsWhatTheFileHoldsAsTheSearchOrderAllows)
{
    struct LoadCase
    {
        std::string file;
        int result;
        std::string folder, web;
        int32_t offsetX, offsetY;
    };
    const std::string numbers = "<offsetX>5</offsetX>\r\n<offsetY>6</offsetY>\r\n";
    const LoadCase cases[] = {
        {SettingsFile("/f", "w", numbers), 1, "/f", "w", 5, 6},
        {"\xEF\xBB\xBF" + SettingsFile("/f", "w", numbers), 1, "/f", "w", 5, 6},           // byte-order mark
        {"<orvanta><web>w</web><folder>/f</folder><offsetX>5</offsetX></orvanta>", 1, "/f", "old", 5, 1},
        {"<orvanta><offsetY>6</offsetY><offsetX>5</offsetX></orvanta>", 1, "/keep", "old", 5, 1},
        {"<orvanta><offsetX>12abc</offsetX><offsetY>-3</offsetY></orvanta>", 1, "/keep", "old", 12, -3},
        {"<orvanta><offsetX></offsetX><offsetY/></orvanta>", 1, "/keep", "old", 0, 0},
        {"<orvanta><offsetX> +7</offsetX><offsetY>abc</offsetY></orvanta>", 1, "/keep", "old", 7, 0},
        {"<orvanta><offsetX>99999999999</offsetX><offsetY>-99999999999</offsetY></orvanta>", 1, "/keep", "old",
         2147483647, -2147483647 - 1},
        {"<orvanta><folder></folder><web></web></orvanta>", 1, "/keep", "", 1, 1},         // empty folder kept
        {"<orvanta><folder>/a&amp;b</folder></orvanta>", 1, "/a&b", "old", 1, 1},
        {"<orvanta><folder><x/></folder></orvanta>", 1, "/keep", "old", 1, 1},             // children: no text
        {"<orvanta>typed over</orvanta>", 1, "/keep", "old", 1, 1},
    };
    for (const LoadCase& c : cases) {
        WriteWholeFile("config.xml", c.file);
        CAppSettings settings(AppFolder());
        settings.folder = "/keep";
        settings.web = "old";
        settings.offsetX = settings.offsetY = 1;
        EXPECT_EQ(settings.LoadSettings(), c.result) << c.file;
        EXPECT_EQ(settings.folder, c.folder) << c.file;
        EXPECT_EQ(settings.web, c.web) << c.file;
        EXPECT_EQ(settings.offsetX, c.offsetX) << c.file;
        EXPECT_EQ(settings.offsetY, c.offsetY) << c.file;
        EXPECT_EQ(settings.TakeLoadNotice(), "") << c.file;
        EXPECT_EQ(ReadWholeFile("config.xml"), c.file);
    }
    EXPECT_EQ(FilesHere(), (std::vector<std::string>{"app", "config.xml"}));
}

// A file that cannot be read as settings is kept aside, never over an earlier one, before a
// save could write the defaults over it; the user is told where it went.
TEST_F(AppSettingsTest, AnUnreadableFileIsKeptAsideAndTheDefaultsAreUsed)
{
    const char* const unreadable[] = {
        "<orvanta><folder>/f</folder>",                   // not well formed: unended
        "<orvanta><folder>/f</folder></orvanta><orvanta/>",  // two roots
        "<Orvanta><folder>/f</folder></Orvanta>",         // another root name
        "<folder>/top</folder>",                          // a root named as a key
        "",                                               // empty
        "folder=/f\nweb=\n",                            // not XML at all
    };
    std::vector<std::string> expectedFiles = {"app"};
    std::vector<std::pair<std::string, std::string>> keptFiles;
    for (const char* content : unreadable) {
        SCOPED_TRACE(content);
        WriteWholeFile("config.xml", content);
        CAppSettings settings(AppFolder());
        settings.folder = "/keep";
        EXPECT_EQ(settings.LoadSettings(), 0);
        EXPECT_EQ(settings.folder, "/keep");

        const std::string keptName = "config.xml.unreadable" +
                                     (keptFiles.empty() ? std::string() : "-" + std::to_string(keptFiles.size() + 1));
        keptFiles.emplace_back(keptName, content);
        expectedFiles.push_back(keptName);
        std::sort(expectedFiles.begin(), expectedFiles.end());
        EXPECT_EQ(FilesHere(), expectedFiles);
        for (const auto& [name, kept] : keptFiles)
            EXPECT_EQ(ReadWholeFile(name), kept) << name;

        const std::string notice = settings.TakeLoadNotice();
        EXPECT_NE(notice.find(m_work.File(keptName)), std::string::npos) << notice;
        EXPECT_NE(notice.find("default settings are in use"), std::string::npos) << notice;
        EXPECT_EQ(settings.TakeLoadNotice(), "");   // told once
    }

    // The defaults written next leave every kept file alone.
    CAppSettings(AppFolder()).SaveSettings();
    for (const auto& [name, kept] : keptFiles)
        EXPECT_EQ(ReadWholeFile(name), kept) << name;
    CAppSettings reloaded(AppFolder());
    EXPECT_EQ(reloaded.LoadSettings(), 1);
    EXPECT_EQ(reloaded.TakeLoadNotice(), "");
}

// No file, or a link to none, is a first run: nothing to keep aside, nothing to tell.
TEST_F(AppSettingsTest, AMissingFileGivesNoNotice)
{
    CAppSettings settings(AppFolder());
    EXPECT_EQ(settings.LoadSettings(), 0);
    EXPECT_EQ(settings.TakeLoadNotice(), "");
    fs::create_symlink("nowhere.xml", "config.xml");
    EXPECT_EQ(settings.LoadSettings(), 0);
    EXPECT_EQ(settings.TakeLoadNotice(), "");
    EXPECT_TRUE(fs::is_symlink("config.xml"));
}

// A config.xml that links to a file elsewhere (a synchronised folder, a dotfile repository)
// stays a link: the save goes to the file it leads to, through a chain of links too.
TEST_F(AppSettingsTest, ALinkedFileIsWrittenThroughTheLink)
{
    fs::create_directories(m_work.File("elsewhere/deeper"));
    const std::string target = m_work.File("elsewhere/deeper/settings.xml");
    WriteWholeFile(target, SettingsFile("/old", "", ""));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("deeper/settings.xml", m_work.File("elsewhere/relative-link"));
    fs::create_symlink(m_work.File("elsewhere/relative-link"), "config.xml");

    CAppSettings settings(AppFolder());
    ASSERT_EQ(settings.LoadSettings(), 1);
    EXPECT_EQ(settings.folder, "/old");
    settings.folder = "/new";
    settings.SaveSettings();

    EXPECT_TRUE(fs::is_symlink("config.xml"));
    EXPECT_TRUE(fs::is_symlink(m_work.File("elsewhere/relative-link")));
    EXPECT_NE(ReadWholeFile(target).find("<folder>/new</folder>"), std::string::npos);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FilesHere(), (std::vector<std::string>{"app", "config.xml", "elsewhere"}));
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(m_work.File("elsewhere/deeper")))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"settings.xml"});

    // An unreadable linked file is kept beside itself; the link stays and leads to the new one.
    WriteWholeFile(target, "<orvanta>");
    EXPECT_EQ(settings.LoadSettings(), 0);
    EXPECT_EQ(ReadWholeFile(target + ".unreadable"), "<orvanta>");
    EXPECT_NE(settings.TakeLoadNotice().find(target + ".unreadable"), std::string::npos);
    settings.SaveSettings();
    EXPECT_TRUE(fs::is_symlink("config.xml"));
    EXPECT_NE(ReadWholeFile(target).find("<folder>/new</folder>"), std::string::npos);
}

namespace {

// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

// A save killed between writing its new file and the rename leaves that file behind; the next
// load removes what dead processes left, and nothing else.
TEST_F(AppSettingsTest, NewFilesOfKilledSavesAreRemovedAtLoad)
{
    const std::string old = SettingsFile("/old", "", "");
    WriteWholeFile("config.xml", old);
    // A child killed in the middle of its save: the file size limit ends it as it writes.
    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        const rlimit noCore{0, 0};
        const rlimit small{64, RLIM_INFINITY};
        std::signal(SIGXFSZ, SIG_DFL);
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &small);
        CAppSettings settings(AppFolder());
        settings.folder = std::string(200, 'x');
        settings.SaveSettings();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string leftover = "config.xml.tmp-" + std::to_string(killed) + "-0";
    ASSERT_EQ(FilesHere(), (std::vector<std::string>{"app", "config.xml", leftover}));
    EXPECT_EQ(ReadWholeFile("config.xml"), old);

    const std::string dead = std::to_string(EndedProcess());
    const std::vector<std::string> kept = {
        "config.xml.tmp-" + std::to_string(getpid()) + "-7",     // this process may be saving
        "config.xml.tmp-" + std::to_string(getppid()) + "-0",    // so may another instance
        "config.xml.tmp-" + dead + "-0.bak",                     // other patterns
        "config.xml.tmp-" + dead + "-",
        "config.xml.tmp-" + dead,
        "config.xml.tmp-x" + dead + "-0",
        "other.xml.tmp-" + dead + "-0",
    };
    for (const std::string& name : kept)
        WriteWholeFile(name, "keep");
    WriteWholeFile("config.xml.tmp-" + dead + "-12", "stale");

    CAppSettings settings(AppFolder());
    EXPECT_EQ(settings.LoadSettings(), 1);
    EXPECT_EQ(settings.folder, "/old");
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"app", "config.xml"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesHere(), expected);
}

TEST_F(AppSettingsTest, AFailedSaveLeavesTheOldFile)
{
    const std::string old = SettingsFile("/old", "", "");
    WriteWholeFile("config.xml", old);

    // Limit the size of written files: the new file cannot be written whole. The limit
    // binds root as well.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CAppSettings settings(AppFolder());
    settings.folder = "/new";
    EXPECT_EQ(settings.SaveSettings(), 0);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(settings.GetSaveFailure(), "The settings were not saved to " + m_work.File("config.xml") + ": File too large");

    EXPECT_EQ(ReadWholeFile("config.xml"), old);
    EXPECT_EQ(FilesHere(), (std::vector<std::string>{"app", "config.xml"}));   // nothing left behind

    settings.SaveSettings();
    EXPECT_NE(ReadWholeFile("config.xml").find("<folder>/new</folder>"), std::string::npos);
}

// A settings file that cannot be written, even by root: the save says so, with the file and
// the system's reason, and a later save that can write clears it.
TEST_F(AppSettingsTest, AFailedSaveSaysWhereAndWhy)
{
    const struct
    {
        const char* pszCase;
        std::function<void()> make;
        std::string shownPath;
        const char* pszReason;
    } cases[] = {
        {"a folder in its place", [] { fs::create_directory("config.xml"); }, m_work.File("config.xml"), "Is a directory"},
        {"a link into a missing folder", [this] { fs::create_symlink(m_work.File("gone/config.xml"), "config.xml"); },
         m_work.File("gone/config.xml"), "No such file or directory"},
        {"a link that loops", [] { fs::create_symlink("config.xml", "config.xml"); }, m_work.File("config.xml"),
         "Too many levels of symbolic links"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszCase);
        test.make();
        CAppSettings settings(AppFolder());
        EXPECT_EQ(settings.SaveSettings(), 0);
        EXPECT_EQ(settings.GetSaveFailure(),
                  "The settings were not saved to " + test.shownPath + ": " + test.pszReason);
        fs::remove("config.xml");
        EXPECT_EQ(settings.SaveSettings(), 1);
        EXPECT_EQ(settings.GetSaveFailure(), "");
        fs::remove("config.xml");
    }
}

TEST_F(AppSettingsTest, ASaveKeepsThePermissionsOfTheFileItReplaces)
{
    WriteWholeFile("config.xml", "old");
    fs::permissions("config.xml", fs::perms::owner_read | fs::perms::owner_write);
    CAppSettings(AppFolder()).SaveSettings();
    EXPECT_EQ(fs::status("config.xml").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(ReadWholeFile("config.xml"), "old");
}

TEST_F(AppSettingsTest, AReadOnlyProgramFolderFallsBackToThePicturesFolder)
{
    const CScopedEnvironment home("HOME", m_work.File("home"));
    const CScopedEnvironment config("XDG_CONFIG_HOME", m_work.File("config"));
    // "/dev/null/x" can never hold a folder, whoever runs the test.
    const std::string unwritable = "/dev/null/x";

    // Without user-dirs.dirs: ~/Pictures.
    CAppSettings plain(unwritable);
    EXPECT_EQ(plain.folder, m_work.File("home") + "/Pictures/Talwick");
    EXPECT_TRUE(fs::is_directory(plain.folder));

    // With it: XDG_PICTURES_DIR, $HOME expanded.
    fs::create_directory(m_work.File("config"));
    WriteWholeFile(m_work.File("config") + "/user-dirs.dirs",
                   "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    CAppSettings xdg(unwritable);
    EXPECT_EQ(xdg.folder, m_work.File("home") + "/Bilder/Talwick");
    EXPECT_TRUE(fs::is_directory(xdg.folder));

    WriteWholeFile(m_work.File("config") + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + m_work.File("abs") + "\"\n");
    EXPECT_EQ(CAppSettings(unwritable).folder, m_work.File("abs") + "/Talwick");

    // When nothing can be made, the default path stays.
    fs::remove(m_work.File("config") + "/user-dirs.dirs");
    const CScopedEnvironment noHome("HOME", "/dev/null/home");
    EXPECT_EQ(CAppSettings(unwritable).folder, unwritable + "/Images");
}

// An installed program's folder is shared and owned by the package manager: even where the
// user could write to it, the capture folder goes to the pictures folder.
TEST_F(AppSettingsTest, AnInstalledProgramFolderIsNeverWritten)
{
    const CScopedEnvironment home("HOME", m_work.File("home"));
    const CScopedEnvironment config("XDG_CONFIG_HOME", m_work.File("config"));
    const std::string program = m_work.File("program");
    fs::create_directory(program);
    WriteWholeFile(program + "/talwick.installed", "");

    EXPECT_EQ(CAppSettings(program).folder, m_work.File("home") + "/Pictures/Talwick");
    EXPECT_FALSE(fs::exists(program + "/Images"));
    fs::remove(program + "/talwick.installed");
    EXPECT_EQ(CAppSettings(program).folder, program + "/Images");
}

// An installed program is started from a menu, in the home folder: its settings file is the
// user's, in the configuration folder, and nothing lands in the working folder; run from its
// build folder, the program keeps the file in the working folder.
TEST_F(AppSettingsTest, AnInstalledProgramKeepsItsSettingsInTheUsersConfigurationFolder)
{
    const std::string program = m_work.File("program");
    fs::create_directory(program);
    WriteWholeFile(program + "/talwick.installed", "");
    const CScopedEnvironment home("HOME", m_work.File("home"));
    const struct
    {
        std::string configHome;
        std::string file;
    } cases[] = {
        {m_work.File("config"), m_work.File("config") + "/talwick/config.xml"},
        // Empty or relative: ignored, as the base directory rules say.
        {"", m_work.File("home") + "/.config/talwick/config.xml"},
        {"relative/config", m_work.File("home") + "/.config/talwick/config.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configHome);
        const CScopedEnvironment config("XDG_CONFIG_HOME", c.configHome);
        CAppSettings settings(program);
        EXPECT_EQ(settings.FilePath(), c.file);
        EXPECT_EQ(settings.LoadSettings(), 0);
        settings.web = "http://127.0.0.1/start.html";
        settings.offsetX = 7;
        EXPECT_EQ(settings.SaveSettings(), 1);
        const std::string text = ReadWholeFile(c.file);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9) << text;

        CAppSettings again(program);
        EXPECT_EQ(again.LoadSettings(), 1);
        EXPECT_EQ(again.web, "http://127.0.0.1/start.html");
        EXPECT_EQ(again.offsetX, 7);
        fs::remove_all(fs::path(c.file).parent_path());
    }
    EXPECT_FALSE(fs::exists("config.xml"));

    fs::remove(program + "/talwick.installed");
    CAppSettings fromBuild(program);
    EXPECT_EQ(fromBuild.FilePath(), "config.xml");
    EXPECT_EQ(fromBuild.SaveSettings(), 1);
    EXPECT_TRUE(fs::is_regular_file("config.xml"));
}

TEST_F(AppSettingsTest, TheDefaultFolderIsBesideTheProgram)
{
    const CAppSettings settings;
    EXPECT_EQ(settings.folder, CAppUtility().GetAppFolder() + "/Images");
    EXPECT_TRUE(fs::is_directory(settings.folder));
}
