// The media library with the snapshots the user takes: copied for a file manager, moved to
// the trash, and another capture folder chosen and kept across a restart.

#include "AppSettings.h"
#include "Dialog2D.h"
#include "EndToEndTest.h"
#include "MainWindowControls.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace {

// The names sorted, to compare with a folder's files whatever the list's order.
QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

TEST_F(EndToEndTest, CopiesTwoFilesAndMovesOneToTheTrash)
{
    // A picture from before, so that the listing at the start can be seen to be over.
    QImage earlier(64, 48, QImage::Format_RGB32);
    earlier.fill(Qt::yellow);
    ASSERT_TRUE(earlier.save(m_captureFolder + "/earlier.jpg"));
    QString trashed;
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        ASSERT_TRUE(WaitForListing(1)) << "the capture folder is listed after the start";
        Click(Control2D(CDialog2D::IDC_CAPTURE));
        Click(Control2D(CDialog2D::IDC_CAPTURE));
        // The files are written beside the window, and show under their names once complete.
        ASSERT_TRUE(WaitFor([&] { return FilesIn(m_captureFolder, ".jpg").size() >= 3; }));
        QStringList shots = FilesIn(m_captureFolder, ".jpg");
        shots.removeOne("earlier.jpg");
        ASSERT_EQ(shots.size(), 2) << "two snapshots within a second have different names";
        ASSERT_TRUE(WaitForListing(3));
        QListWidget* pList = List();
        const QStringList listed = ListedNames();
        const int nFirst = static_cast<int>(std::min(listed.indexOf(shots[0]), listed.indexOf(shots[1])));
        const int nSecond = static_cast<int>(std::max(listed.indexOf(shots[0]), listed.indexOf(shots[1])));
        ASSERT_GE(nFirst, 0) << "the new snapshots are listed";

        // The two snapshots: one clicked, the other added with Ctrl held.
        ClickAt(pList->viewport(), pList->visualItemRect(pList->item(nFirst)).center());
        ClickAt(pList->viewport(), pList->visualItemRect(pList->item(nSecond)).center(), Qt::ControlModifier);
        EXPECT_EQ(pList->selectedItems().size(), 2);
        QGuiApplication::clipboard()->clear();
        Press(pList, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* pCopied = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(pCopied, nullptr);
        ASSERT_TRUE(pCopied->hasFormat("text/uri-list"));
        const QList<QUrl> expected = {QUrl::fromLocalFile(m_captureFolder + "/" + listed[nFirst]),
                                      QUrl::fromLocalFile(m_captureFolder + "/" + listed[nSecond])};
        EXPECT_EQ(pCopied->urls(), expected) << pCopied->data("text/uri-list").toStdString();
        EXPECT_TRUE(pCopied->data("x-special/gnome-copied-files").startsWith("copy\n"));

        // One of them alone to the trash: clicked, Delete, confirmed.
        trashed = listed[nFirst];
        ClickAt(pList->viewport(), pList->visualItemRect(pList->item(nFirst)).center());
        ASSERT_EQ(pList->selectedItems().size(), 1);
        QString question;
        AnswerNextDialog([&question](QWidget* pDialog) {
            for (const QLabel* pLabel : pDialog->findChildren<QLabel*>())
                question += pLabel->text();
            for (QPushButton* pButton : pDialog->findChildren<QPushButton*>()) {
                if (pButton->text() == "Move to Trash") {
                    Click(pButton);
                    return;
                }
            }
        });
        Press(pList, Qt::Key_Delete);
        // The question holds nothing up: the answer comes through the event loop.
        EXPECT_TRUE(WaitFor([&] { return !QFile::exists(m_captureFolder + "/" + trashed); }));
        EXPECT_EQ(question.toStdString(), "Move this file to the trash?");
        ASSERT_TRUE(WaitForListing(2));
        EXPECT_EQ(Sorted(ListedNames()), Sorted({"earlier.jpg", listed[nSecond]}));
    });
    ASSERT_FALSE(trashed.isEmpty());

    // In the user's trash, where a file manager restores it from.
    EXPECT_TRUE(QFile::exists(m_dataHome + "/Trash/files/" + trashed));
    QFile info(m_dataHome + "/Trash/info/" + trashed + ".trashinfo");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = info.readAll().split('\n');
    EXPECT_EQ(lines.value(0), "[Trash Info]");
    EXPECT_TRUE(lines.contains("Path=" + QUrl::toPercentEncoding(m_captureFolder + "/" + trashed, "/")))
        << "the original place";
}

TEST_F(EndToEndTest, AnotherCaptureFolderIsKeptAcrossARestart)
{
    const QString other = m_files.path() + "/Other";
    QDir().mkpath(other);
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        Click(Control2D(CDialog2D::IDC_CAPTURE));
        ASSERT_TRUE(WaitForListing(1));

        // The browse button's folder picker: the path written into its name box, "Choose".
        bool bPicked = false;
        AnswerNextDialog([&](QWidget* pDialog) {
            auto* pPicker = qobject_cast<QFileDialog*>(pDialog);
            auto* pName = pPicker ? pPicker->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            auto* pButtons = pPicker ? pPicker->findChild<QDialogButtonBox*>("buttonBox") : nullptr;
            if (!pName || !pButtons)
                return;
            pName->setText(other);
            Click(pButtons->button(QDialogButtonBox::Open));
            bPicked = true;
        });
        Click(Control(IDC_BROWSE));
        ASSERT_TRUE(WaitFor([&] { return bPicked; })) << "the folder picker opened";
        EXPECT_EQ(Dlg().GetDlgItemText(IDC_FOLDER), other);
        ASSERT_TRUE(WaitForListing(0)) << "the new folder is listed";
        CAppSettings saved;
        ASSERT_EQ(saved.LoadSettings(), 1);
        EXPECT_EQ(saved.folder, QFile::encodeName(other).toStdString()) << "saved at once";

        Click(Control2D(CDialog2D::IDC_CAPTURE));
        ASSERT_TRUE(WaitForListing(1));
        EXPECT_EQ(ListedNames(), FilesIn(other, ".jpg")) << "snapshots go to the new folder";
    });
    EXPECT_EQ(FilesIn(m_captureFolder, ".jpg").size(), 1);
    EXPECT_TRUE(QFile::exists(m_workingFolder.Path() + "/config.xml"));

    Run([&] {
        EXPECT_EQ(Dlg().GetDlgItemText(IDC_FOLDER), other);
        ASSERT_NE(g_pSettings, nullptr);
        EXPECT_EQ(g_pSettings->folder, QFile::encodeName(other).toStdString());
        ASSERT_TRUE(WaitForListing(1)) << "the kept folder is listed after the start";
        EXPECT_EQ(ListedNames(), FilesIn(other, ".jpg"));
        EXPECT_TRUE(WaitForFrame());
    });
}

} // namespace
