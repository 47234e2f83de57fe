/*
 * Checks the file dialogs by what a user could read and press in them. Modal dialogs get their key
 * press or click from a zero timer started before exec(), while the others are constructed and
 * left to the event loop. Texts are read back from the labels, and a picture's size is polled for,
 * because it arrives from a worker after the dialog is built. The last test asks the desktop shell
 * for properties and looks for the dialog under the owner widget.
 */
#include "DesktopShell.h"
#include "FileListDialog.h"
#include "FilePropertiesDialog.h"
#include "ReadableFont.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The search goes through nested widgets too. The result is a snapshot, so a wait has to call this
// again on each poll, and contains() on it matches a whole label, not a part of one.
QStringList LabelTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* pLabel : dialog.findChildren<QLabel*>())
        texts.append(pLabel->text());
    return texts;
}

// Runs the dialog modally and presses the key on whatever has the focus in it.
int ExecAndPress(QDialog& dialog, Qt::Key key)
{
    // The timer can fire only once exec() runs its event loop, so the key reaches a dialog that is
    // already modal. Started after exec(), it would come too late, as exec() returns only when the
    // dialog is closed.
    QTimer::singleShot(0, &dialog, [&dialog, key] {
        QWidget* pTarget = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(pTarget, key);
    });
    return dialog.exec();
}

} // namespace

// Enter must reject just as Escape does, so that a key pressed without reading moves no file. Each
// key gets a new dialog, so no focus or result is carried over from the key before.
TEST(FileListDialogTest, TrashQuestionListsTheNamesAndKeepsThemOnEnterAndEscape)
{
    const QStringList names{"a.jpg", "b.png"};
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        CFileListDialog dialog("Move to Trash", "Move these 2 files to the trash?", names, "Move to Trash", nullptr);
        const QListWidget* pNames = dialog.findChild<QListWidget*>();
        ASSERT_NE(pNames, nullptr);
        ASSERT_EQ(pNames->count(), 2);
        EXPECT_EQ(pNames->item(1)->text(), "b.png");
        EXPECT_GE(dialog.font().pointSizeF(), kMinimumPointSize);
        EXPECT_EQ(ExecAndPress(dialog, key), QDialog::Rejected) << key;
    }
}

TEST(FileListDialogTest, TrashQuestionIsAnsweredYesOnlyByItsButton)
{
    CFileListDialog dialog("Move to Trash", "Move this file to the trash?", {"a.jpg"}, "Move to Trash", nullptr);
    QPushButton* pAccept = nullptr;
    for (QPushButton* pButton : dialog.findChildren<QPushButton*>()) {
        // The title has the same words as the button, so the search looks at push buttons alone.
        if (pButton->text() == "Move to Trash")
            pAccept = pButton;
    }
    ASSERT_NE(pAccept, nullptr);
    QTimer::singleShot(0, pAccept, &QPushButton::click);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST(FilePropertiesDialogTest, ShowsNameFolderSizeAndPictureSize)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/shot.png";
    ASSERT_TRUE(QImage(640, 480, QImage::Format_RGB32).save(path));
    // Formatted with the default locale, so that digit grouping agrees with the dialog: 12345
    // bytes may read 12,345. Further down the number is looked for as part of a label, which may
    // hold more text around it.
    const QString bytes = QLocale().toString(QFileInfo(path).size());

    CFilePropertiesDialog dialog(path, nullptr);

    // The picture's size is read on a worker.
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return LabelTexts(dialog).contains("640 × 480 pixels"); }, 10000));
    const QStringList texts = LabelTexts(dialog);
    for (const QString& expected : {QString("shot.png"), folder.path(), QString("640 × 480 pixels")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " in " << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.filter(bytes + " bytes").isEmpty()) << texts.join(" | ").toStdString();
    EXPECT_GE(dialog.font().pointSizeF(), kMinimumPointSize);

    // The dialog must be seen on screen first: isVisible() is false for one never shown, and the
    // check after Escape would then prove nothing.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(FilePropertiesDialogTest, VideoAndUnreadablePictureShowNoPictureSize)
{
    QTemporaryDir folder;
    // The temporary QFile creates the file and closes it at the end of the statement. The clip
    // stays empty, so only its name can mark it as a video.
    QFile(folder.path() + "/clip.wmv").open(QIODevice::WriteOnly);
    QFile broken(folder.path() + "/broken.jpg");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    // The temporary dialog lives until the end of this statement, so its labels are read before
    // the event loop runs. That is early enough, as the caption of a picture is expected at once
    // too.
    const QStringList video = LabelTexts(CFilePropertiesDialog(folder.path() + "/clip.wmv", nullptr));
    EXPECT_FALSE(video.contains("Picture size:"));
    const CFilePropertiesDialog picture(broken.fileName(), nullptr);
    EXPECT_TRUE(LabelTexts(picture).contains("Picture size:"));
    EXPECT_TRUE(QTest::qWaitFor([&picture] { return LabelTexts(picture).contains("—"); }, 10000));
}

// A FIFO under a picture's name in the capture folder: the properties open at once and show
// no picture size, and no open of it ever waits for a writer. Should the dialog wait anyway,
// a writer is let in after a generous while, so that the test fails instead of hanging.
TEST(FilePropertiesDialogTest, AFifoNamedLikeAPictureHoldsNothingUp)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/x.jpg";
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::atomic<bool> bShown = false;
    std::atomic<bool> bReleased = false;
    std::thread releaser([&] {
        // Ten seconds, times the scale from the environment. An unset or non-numeric variable
        // reads as 0 and is raised to 1; a scale of 3 gives 30 seconds.
        const QDeadlineTimer deadline(10000 * std::max(1, qEnvironmentVariableIntValue("TALWICK_TEST_WAIT_SCALE")));
        while (!bShown && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (bShown)
            return;
        bReleased = true;
        // Opening the write end without blocking fails at once when no reader is there, so this
        // thread cannot hang itself. A reader stuck in its open is let go and then finds the end
        // of the data.
        const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
    });
    {
        const CFilePropertiesDialog dialog(path, nullptr);
        bShown = true;
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return LabelTexts(dialog).contains("—"); }, 10000));
        EXPECT_TRUE(LabelTexts(dialog).contains("x.jpg"));
    }
    // The thread uses flags and a path on this stack, so it must end before they go. Only after
    // the join is bReleased final.
    releaser.join();
    EXPECT_FALSE(bReleased) << "the dialog waited for the FIFO";
}

TEST(DesktopShellTest, PropertiesFallBackToOurDialogWithoutAFileManager)
{
    // The tests run without a session bus (see CMakeLists.txt), or on one without a file
    // manager: either way no file manager answers.
    QTemporaryDir folder;
    const QString path = folder.path() + "/shot.png";
    ASSERT_TRUE(QImage(64, 48, QImage::Format_RGB32).save(path));
    QWidget owner;

    // The shell object is gone after this statement, so the dialog must live on under the owner,
    // which is where the wait finds it.
    CDesktopShell().ShowProperties(QUrl::fromLocalFile(path), &owner);

    ASSERT_TRUE(QTest::qWaitFor([&owner] { return owner.findChild<CFilePropertiesDialog*>() != nullptr; }, 10000));
    const CFilePropertiesDialog* pDialog = owner.findChild<CFilePropertiesDialog*>();
    EXPECT_TRUE(pDialog->isVisible());
    EXPECT_TRUE(LabelTexts(*pDialog).contains("shot.png"));
}
