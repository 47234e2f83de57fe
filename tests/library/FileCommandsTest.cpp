/*
 * Runs the media library's file commands on real files and checks what comes of them on the
 * clipboard, in a private trash, in the notices and in the shell object that records what it was
 * asked to open, show or confirm. Most tests list a folder, select rows and then call a command.
 * Where a command lists the folder again, the test waits for the worker before it ends. Rows are
 * looked up by name and names sorted before comparing, because the listing has the file system's
 * order, not the alphabet's.
 */
#include "LibraryTestSupport.h"

#include "Resource.h"
#include "ThumbnailPainter.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Walks the rows from the top, so the result is ascending whatever the order of selection, and can
// be compared with a plain list.
std::vector<int> SelectedRows(const QListWidget& list)
{
    std::vector<int> rows;
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->isSelected())
            rows.push_back(i);
    }
    return rows;
}

// Gives the test a trash of its own: the desktop trash lies under the data folder of
// the home the test sets.
class PrivateTrash
{
public:
    // The old values are saved in the initialisers, before the body overwrites both variables. An
    // object must therefore exist before the first delete of its test, or the files would go to
    // the trash of whoever runs it.
    explicit PrivateTrash(const QString& root)
        : m_home(qgetenv("HOME")), m_data(qgetenv("XDG_DATA_HOME")), m_trash(root + "/data/Trash")
    {
        QDir().mkpath(root + "/home");
        QDir().mkpath(root + "/data");
        qputenv("HOME", QFile::encodeName(root + "/home"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    }
    // Runs as well when a failed ASSERT leaves the test early, so later tests do not inherit
    // folders that belong to this one.
    ~PrivateTrash()
    {
        qputenv("HOME", m_home);
        qputenv("XDG_DATA_HOME", m_data);
    }
    // By the name's bytes, which need not be UTF-8.
    bool Holds(const std::string& name) const
    {
        // A trashed file has two parts: a.jpg lies at files/a.jpg, with its record at
        // info/a.jpg.trashinfo. Both are required, since a file without its record could not be
        // put back where it was.
        const std::string trash = QFile::encodeName(m_trash).toStdString();
        return ::access((trash + "/files/" + name).c_str(), F_OK) == 0
            && ::access((trash + "/info/" + name + ".trashinfo").c_str(), F_OK) == 0;
    }

private:
    QByteArray m_home, m_data;
    QString m_trash;
};

} // namespace

class FileCommandsTest : public LibraryTest
{
protected:
    // Four small pictures, listed.
    void ListFour(const QStringList& names = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
    {
        // A caller's own names must be four as well, as the count below is fixed. A failed ASSERT
        // there leaves only this helper, not the test that called it.
        for (const QString& name : names)
            WritePicture(name, 64, 48);
        ListAndWait();
        ASSERT_EQ(m_pList->count(), 4);
    }
    // Takes the name from the tooltip, which keeps the case of the file on disk. The library's own
    // names are lower-cased and would give a wrong path for a file such as Übung.png.
    QString PathOfRow(int row) const { return PathOf(m_pList->item(row)->toolTip()); }
    QByteArray UriOfRow(int row) const { return QUrl::fromLocalFile(PathOfRow(row)).toEncoded(); }
};

TEST_F(FileCommandsTest, SelectAllAndInverseSelection)
{
    ListFour();
    Select({0, 2});
    m_library->OnInverseSelection();
    EXPECT_EQ(SelectedRows(*m_pList), (std::vector<int>{1, 3}));
    m_library->OnSelectAll();
    EXPECT_EQ(SelectedRows(*m_pList), (std::vector<int>{0, 1, 2, 3}));
    // Inverting a full selection leaves nothing selected, and the library's own answer must agree
    // with the widget's.
    m_library->OnInverseSelection();
    EXPECT_TRUE(SelectedRows(*m_pList).empty());
    EXPECT_FALSE(m_library->HasSelection());
}

TEST_F(FileCommandsTest, CopyAndCutPutTheSelectedFilesOnTheClipboardInListOrder)
{
    ListFour({"my photo.jpg", "b.jpg", "Übung.png", "d.jpg"});
    const int nSpace = IndexOf("my photo.jpg");
    // Looked up in lower case, as the library lists it, while the URI must keep the capital: Ü is
    // C3 9C in UTF-8, ü would be C3 BC.
    const int nUmlaut = IndexOf("übung.png");
    Select({nUmlaut, nSpace});
    // Selected in one order, expected in that of the rows: if the photo is in row 3 and Übung.png
    // in row 0, the latter comes first.
    const int nFirst = std::min(nSpace, nUmlaut);
    const int nSecond = std::max(nSpace, nUmlaut);
    // Spaces and letters beyond ASCII are percent-encoded UTF-8.
    EXPECT_TRUE(UriOfRow(nSpace).endsWith("/my%20photo.jpg"));
    EXPECT_TRUE(UriOfRow(nUmlaut).endsWith("/%C3%9Cbung.png"));
    const QByteArray uris[] = {UriOfRow(nFirst), UriOfRow(nSecond)};

    struct Case
    {
        void (CMediaLibrary::*command)();
        QByteArray action, kdeCut;
    };
    for (const Case& c : {Case{&CMediaLibrary::OnCopyFiles, "copy", "0"}, Case{&CMediaLibrary::OnCutFiles, "cut", "1"}}) {
        (m_library.get()->*c.command)();
        const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(pData, nullptr);
        // The same files go out in three forms. The URI list ends every line with CR LF, the last
        // included; the GNOME form starts with the action and puts a bare LF between entries, none
        // at the end; the KDE form holds no files, only 1 for cut and 0 for copy.
        EXPECT_EQ(pData->data("text/uri-list"), uris[0] + "\r\n" + uris[1] + "\r\n") << c.action.data();
        EXPECT_EQ(pData->data("x-special/gnome-copied-files"), c.action + "\n" + uris[0] + "\n" + uris[1]);
        EXPECT_EQ(pData->data("application/x-kde-cutselection"), c.kdeCut) << c.action.data();
        EXPECT_EQ(pData->urls(), (QList<QUrl>{QUrl::fromLocalFile(PathOfRow(nFirst)), QUrl::fromLocalFile(PathOfRow(nSecond))}));
    }
}

TEST_F(FileCommandsTest, CommandsWithoutSelectionDoNothing)
{
    ListFour();
    // A text put there beforehand shows whether a command touched the clipboard: even an empty
    // file list would replace it.
    QGuiApplication::clipboard()->setText("kept");
    m_pList->clearSelection();
    m_library->OnCopyFiles();
    m_library->OnCutFiles();
    m_library->OnOpenFile();
    m_library->OnFileProperties();
    m_library->OnDeleteFiles();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->urls().isEmpty());
    EXPECT_TRUE(m_pShell->opened.isEmpty());
    EXPECT_TRUE(m_pShell->properties.isEmpty());
    EXPECT_TRUE(m_pShell->asked.isEmpty());
    EXPECT_FALSE(m_library->IsWorkerRunning());
}

TEST_F(FileCommandsTest, OpenAndPropertiesTakeTheFirstSelectedFile)
{
    ListFour();
    Select({3, 1});
    // Makes row 3 current without changing the selection of rows 1 and 3. A command that went by
    // the current item would take row 3; the first selected one is row 1.
    m_pList->setCurrentRow(3, QItemSelectionModel::NoUpdate);
    m_library->OnOpenFile();
    m_library->OnFileProperties();
    EXPECT_EQ(m_pShell->opened, QList<QUrl>{QUrl::fromLocalFile(PathOfRow(1))});
    EXPECT_EQ(m_pShell->properties, QList<QUrl>{QUrl::fromLocalFile(PathOfRow(1))});
}

TEST_F(FileCommandsTest, ANewListingReplacesTheItemsAtOnce)
{
    ListFour();
    for (const char* name : {"b.jpg", "c.jpg", "d.jpg"})
        ASSERT_TRUE(QFile::remove(PathOf(name)));
    // Selects the last row, which the next listing no longer has, so a selection that outlived its
    // item would show up below.
    Select({3});

    // No item is left behind without its file, even before a thumbnail is drawn.
    m_library->ListCaptureFolder(Folder());
    // Checked before waiting for the worker: names and items must already match when
    // ListCaptureFolder returns, with only the thumbnails left to come.
    ASSERT_EQ(m_library->GetFileNames(), std::vector<std::string>{"a.jpg"});
    ExpectListMatchesNames();
    EXPECT_FALSE(m_library->HasSelection());
    Select({0});
    m_library->OnOpenFile();
    EXPECT_EQ(m_pShell->opened, QList<QUrl>{QUrl::fromLocalFile(PathOf("a.jpg"))});
    WaitForWorker();
}

TEST_F(FileCommandsTest, ConfirmedDeleteMovesTheFilesToTheTrashAndListsAgain)
{
    const PrivateTrash trash(m_root.path());
    ListFour();
    const int nA = IndexOf("a.jpg");
    const int nC = IndexOf("c.jpg");
    Select({nA, nC});

    m_library->OnDeleteFiles();

    // The question names the files by row, not in the order they were selected. With a.jpg in row
    // 2 and c.jpg in row 0, c.jpg is asked about first.
    const QStringList expectedAsked = nA < nC ? QStringList{"a.jpg", "c.jpg"} : QStringList{"c.jpg", "a.jpg"};
    EXPECT_EQ(m_pShell->asked, expectedAsked);
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    for (const char* name : {"a.jpg", "c.jpg"}) {
        EXPECT_FALSE(QFile::exists(PathOf(name))) << name;
        EXPECT_TRUE(trash.Holds(name)) << name;
    }
    WaitForWorker();
    auto names = m_library->GetFileNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"b.jpg", "d.jpg"}));
    ExpectListMatchesNames();
}

TEST_F(FileCommandsTest, CancelledDeleteKeepsFilesAndList)
{
    const PrivateTrash trash(m_root.path());
    ListFour();
    m_pShell->bConfirm = false;
    // Written after the listing, as a marker: had the cancelled delete listed the folder again,
    // there would be five items instead of four.
    WritePicture("new.jpg", 64, 48);
    Select({2});

    m_library->OnDeleteFiles();

    EXPECT_EQ(m_pShell->asked.size(), 1);
    EXPECT_TRUE(QFile::exists(PathOf(m_pShell->asked.value(0))));
    // Not listed again: the new file does not appear.
    EXPECT_FALSE(m_library->IsWorkerRunning());
    EXPECT_EQ(m_library->GetFileNames().size(), 4u);
    EXPECT_EQ(m_pList->count(), 4);
}

TEST_F(FileCommandsTest, DeleteThatPartlyFailsTellsWhichAndListsAgain)
{
    const PrivateTrash trash(m_root.path());
    ListFour();
    Select({IndexOf("a.jpg"), IndexOf("b.jpg")});
    // Gone behind the library's back: it cannot go to the trash.
    ASSERT_TRUE(QFile::remove(PathOf("b.jpg")));

    m_library->OnDeleteFiles();

    EXPECT_TRUE(trash.Holds("a.jpg"));
    // The user is told which file stayed, where, and why.
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_TRUE(m_notices[0].contains(m_folder)) << m_notices[0].toStdString();
    // The reason is built from the same errno text as the system gives, so the check holds in any
    // language. The notice must name b.jpg and not a.jpg, which did reach the trash.
    EXPECT_TRUE(m_notices[0].contains("b.jpg: " + QString::fromLocal8Bit(std::strerror(ENOENT))))
        << m_notices[0].toStdString();
    EXPECT_FALSE(m_notices[0].contains("a.jpg")) << m_notices[0].toStdString();
    WaitForWorker();
    auto names = m_library->GetFileNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"c.jpg", "d.jpg"}));
    ExpectListMatchesNames();
}

TEST_F(FileCommandsTest, ChosenFolderIsSavedAtOnceAndListed)
{
    // The ampersand tests the escaping in the settings file, where it must be written as &amp;
    // while the setting and the edit field keep it plain.
    const QString other = m_root.path() + "/other & more";
    ASSERT_TRUE(QDir().mkpath(other));
    QImage(64, 48, QImage::Format_RGB32).save(other + "/x.png");
    QImage(64, 48, QImage::Format_RGB32).save(other + "/y.jpg");
    m_pShell->pickedFolder = other;

    m_library->OnBrowseFolder();

    EXPECT_EQ(g_pSettings->folder, other.toStdString());
    EXPECT_EQ(m_pEdit->text(), other);
    // Read straight after the command, before the wait for the worker, since the folder has to be
    // saved without waiting for the listing. The path is relative to the working directory.
    QFile config("config.xml");
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains("<folder>" + other.toUtf8().replace("&", "&amp;") + "</folder>"));
    WaitForWorker();
    auto names = m_library->GetFileNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"x.png", "y.jpg"}));
    ExpectListMatchesNames();
}

TEST_F(FileCommandsTest, CancelledFolderPickerChangesNothing)
{
    ListFour();
    // An empty path stands for a cancelled picker. The pick count below proves that the picker was
    // shown at all, so that unchanged settings mean something.
    m_pShell->pickedFolder.clear();

    m_library->OnBrowseFolder();

    EXPECT_EQ(m_pShell->nPicks, 1);
    EXPECT_EQ(g_pSettings->folder, Folder());
    EXPECT_EQ(m_pEdit->text(), m_folder);
    // Holds only if no settings file was in the working directory before the test.
    EXPECT_FALSE(QFile::exists("config.xml"));
    EXPECT_FALSE(m_library->IsWorkerRunning());
    EXPECT_EQ(m_pList->count(), 4);
}

TEST_F(FileCommandsTest, CommandNumbersReachTheirCommands)
{
    ListFour();
    Select({1});
    EXPECT_TRUE(m_library->OnCommand(ID_FILE_OPEN));
    EXPECT_TRUE(m_library->OnCommand(ID_FILE_PROPERTIES));
    EXPECT_TRUE(m_library->OnCommand(ID_FILE_INVERSE));
    EXPECT_EQ(SelectedRows(*m_pList), (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(m_library->OnCommand(ID_FILE_SELECTALL));
    EXPECT_EQ(SelectedRows(*m_pList).size(), 4u);
    // With the question declined, the four files stay listed and selected, so that copy and cut
    // still have something to put on the clipboard.
    m_pShell->bConfirm = false;
    EXPECT_TRUE(m_library->OnCommand(ID_FILE_DELETE));
    EXPECT_TRUE(m_library->OnCommand(ID_FILE_COPY));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("application/x-kde-cutselection"), "0");
    EXPECT_TRUE(m_library->OnCommand(ID_FILE_CUT));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("application/x-kde-cutselection"), "1");
    EXPECT_TRUE(m_library->OnCommand(1057));
    EXPECT_TRUE(m_library->OnCommand(ID_FILE_REFRESH));
    EXPECT_TRUE(m_library->IsWorkerRunning());
    // A number that belongs to no file command must come back as not handled.
    EXPECT_FALSE(m_library->OnCommand(ID_3D_POLARISED));

    EXPECT_EQ(m_pShell->opened, QList<QUrl>{QUrl::fromLocalFile(PathOfRow(1))});
    EXPECT_EQ(m_pShell->properties, QList<QUrl>{QUrl::fromLocalFile(PathOfRow(1))});
    EXPECT_EQ(m_pShell->asked.size(), 4);
    EXPECT_EQ(m_pShell->nPicks, 1);
    WaitForWorker();
}

TEST_F(FileCommandsTest, NamesThatAreNotPlainTextKeepTheirBytesToEveryCommand)
{
    const PrivateTrash trash(m_root.path());
    QImage picture(64, 48, QImage::Format_RGB32);
    // Blue, so that a drawn thumbnail differs from the white blank one. The same PNG bytes go
    // under every name, even the one ending in .jpg.
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    struct Case
    {
        std::string name;
        QByteArray uriEnd;
    };
    // Each name is one that a detour through text or a careless format would damage: a byte that
    // is not valid UTF-8, a space, both kinds of quotes, and a line break, which unescaped would
    // split one entry of the URI list in two.
    const Case cases[] = {
        {"a\xff.jpg", "/a%FF.jpg"},
        {"my photo.png", "/my%20photo.png"},
        {"it's \"q\".png", "/it%27s%20%22q%22.png"},
        {"two\nlines.png", "/two%0Alines.png"},
    };
    for (const Case& c : cases)
        WriteRawNamed(c.name, png);
    ListAndWait();
    ASSERT_EQ(m_pList->count(), static_cast<int>(std::size(cases)));
    ExpectListMatchesNames();

    // The listing keeps the order the file system gives; the lower-cased names show the
    // stray byte as U+FFFD, so the rows are found by the bytes of the other names.
    for (int row = 0; row < m_pList->count(); ++row) {
        EXPECT_NE(ThumbnailOf(row), BlankThumbnail()) << row;
        Select({row});
        m_library->OnOpenFile();
        m_library->OnFileProperties();
        m_library->OnCopyFiles();
        ASSERT_EQ(m_pShell->opened.size(), 1);
        const QByteArray uri = m_pShell->opened.front().toEncoded();
        // Finds out which file the row holds by the end of its URI, the one form in which all four
        // names stay distinct and exact.
        const auto found = std::find_if(std::begin(cases), std::end(cases),
                                        [&uri](const Case& c) { return uri.endsWith(c.uriEnd); });
        ASSERT_NE(found, std::end(cases)) << uri.toStdString();
        // Decoding and encoding again must give the same bytes; %FF would be lost if it became a
        // replacement character on the way.
        EXPECT_EQ(QUrl::fromEncoded(uri).toEncoded(), uri);
        EXPECT_EQ(m_pShell->properties.front().toEncoded(), uri);
        EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("text/uri-list"), uri + "\r\n");
        // Emptied for the next row, where the size must be 1 again and front() must be that row's
        // entry.
        m_pShell->opened.clear();
        m_pShell->properties.clear();
    }

    // Into the trash, every one: nothing stays in the folder.
    m_library->OnSelectAll();
    m_library->OnDeleteFiles();
    WaitForWorker();
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    // The list is empty only because the delete listed the folder again, so the count is read
    // after the wait.
    EXPECT_EQ(m_pList->count(), 0);
    // Each under its own bytes, so that it comes back under the name it had.
    for (const Case& c : cases)
        EXPECT_TRUE(trash.Holds(c.name)) << c.uriEnd.toStdString();
}
