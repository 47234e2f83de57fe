// The media library in the main window: the start-up listing of the capture folder that
// config.xml names, the list's keys and context menu reaching the file commands, and closing
// the window while thumbnails are still being drawn.

#include "AppSettings.h"
#include "MainWindowControls.h"
#include "MainWindowFixture.h"
#include "MediaLibrary.h"
#include "Resource.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// A capture folder beside config.xml in the working folder, written before the window starts.
class MainWindowLibraryTest : public MainWindowTest
{
protected:
    MainWindowLibraryTest() : m_folder(m_workingFolder.Path() + "/Snapshots")
    {
        QDir().mkpath(m_folder);
        CAppSettings settings;
        settings.folder = QFile::encodeName(m_folder).toStdString();
        settings.SaveSettings();
    }

    // A page of dark lines on a coloured paper; the format follows the name.
    void WritePage(const QString& name, QColor paper, QSize size = QSize(640, 480)) const
    {
        QImage page(size, QImage::Format_RGB32);
        page.fill(paper);
        QPainter painter(&page);
        for (int y = size.height() / 8; y < size.height() * 7 / 8; y += size.height() / 16)
            painter.fillRect(size.width() / 10, y, size.width() * 8 / 10, size.height() / 40, Qt::black);
        painter.end();
        ASSERT_TRUE(page.save(m_folder + "/" + name));
    }

    QListWidget* List() const { return m_pDlg->GetDlgItemAs<QListWidget>(IDC_FILELIST); }
    const CMediaLibrary& Library() const { return *m_pDlg->GetMediaLibrary(); }

    // True once a listing of nCount files has been drawn completely.
    bool WaitForListing(int nCount)
    {
        return WaitFor([&] {
            return !Library().IsWorkerRunning() && List()->count() == nCount
                && Library().GetFileNames().size() == static_cast<size_t>(nCount);
        });
    }

    // The capture-folder path of each list item, in list order.
    QList<QUrl> ItemUrls() const
    {
        QList<QUrl> urls;
        for (int i = 0; i < List()->count(); ++i)
            urls.append(QUrl::fromLocalFile(m_folder + "/" + List()->item(i)->toolTip()));
        return urls;
    }

    QString m_folder;
};

// A point of a thumbnail in the pages' left margin, paper only.
QRgb PaperOf(const QImage& thumbnail)
{
    return thumbnail.pixel(3, 26);
}

TEST_F(MainWindowLibraryTest, TheStartupTimerListsTheCaptureFolderOnce)
{
    WritePage("Page1.JPG", Qt::yellow);
    WritePage("page2.jpg", Qt::cyan, QSize(1920, 1080));
    QFile notes(m_folder + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();

    Start();
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_FOLDER), m_folder);
    ASSERT_TRUE(WaitForListing(2));
    EXPECT_EQ(m_pDlg->m_nStartupTicks, 1);

    // Item i, name i and thumbnail i describe the same file.
    const std::vector<std::string>& names = Library().GetFileNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"page1.jpg", "page2.jpg"}));
    for (int i = 0; i < List()->count(); ++i) {
        const QListWidgetItem* pItem = List()->item(i);
        EXPECT_EQ(pItem->data(Qt::UserRole).toInt(), i);
        EXPECT_EQ(pItem->toolTip().toLower().toStdString(), names[i]);
        EXPECT_TRUE(pItem->text().isEmpty());
        // The item shows its thumbnail.
        const QImage thumbnail = pItem->icon().pixmap(QSize(70, 52)).toImage();
        EXPECT_EQ(thumbnail.size(), QSize(70, 52));
        const QColor expected = names[i] == "page1.jpg" ? QColor(Qt::yellow) : QColor(Qt::cyan);
        const QRgb paper = PaperOf(thumbnail);
        EXPECT_LE(std::abs(qRed(paper) - expected.red()) + std::abs(qBlue(paper) - expected.blue()), 24)
            << names[i] << ": the page is drawn, not left white";
    }

    // Only the timer lists by itself: a later file waits for a refresh.
    WritePage("page3.jpg", Qt::green);
    ProcessEventsFor(1000);
    EXPECT_EQ(List()->count(), 2);
}

TEST_F(MainWindowLibraryTest, KeysOnTheListReachTheFileCommands)
{
    WritePage("a.jpg", Qt::yellow);
    WritePage("b.png", Qt::cyan);
    Start();
    ASSERT_TRUE(WaitForListing(2));
    QListWidget* pList = List();
    pList->setFocus();

    Press(Qt::Key_A, Qt::ControlModifier, pList);
    EXPECT_EQ(pList->selectedItems().size(), 2);

    QGuiApplication::clipboard()->clear();
    Press(Qt::Key_C, Qt::ControlModifier, pList);
    const QMimeData* pCopied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pCopied, nullptr);
    EXPECT_EQ(pCopied->urls(), ItemUrls());
    EXPECT_TRUE(pCopied->data("x-special/gnome-copied-files").startsWith("copy\n"));

    // Delete asks first; Escape keeps the files and the list.
    QString question;
    QTimer::singleShot(300, [&] {
        QWidget* pDialog = QApplication::activeModalWidget();
        if (!pDialog || pDialog == m_pDlg.get())
            return;
        for (const QLabel* pLabel : pDialog->findChildren<QLabel*>())
            question += pLabel->text();
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    Press(Qt::Key_Delete, Qt::NoModifier, pList);
    // Asked without holding the window up: the answer comes through the event loop.
    ASSERT_TRUE(WaitFor([&] { return !question.isEmpty(); }));
    EXPECT_TRUE(question.contains("Move these 2 files to the trash?")) << question.toStdString();
    EXPECT_TRUE(QFile::exists(m_folder + "/a.jpg") && QFile::exists(m_folder + "/b.png"));
    EXPECT_EQ(pList->count(), 2);

    // F5 lists the folder again, with the file written since.
    WritePage("c.jpg", Qt::green);
    Press(Qt::Key_F5, Qt::NoModifier, pList);
    ASSERT_TRUE(WaitForListing(3));
    const std::vector<std::string>& names = Library().GetFileNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "c.jpg"), names.end());
}

TEST_F(MainWindowLibraryTest, TheListsMenuDependsOnTheSelection)
{
    WritePage("20240314_93012_1.jpg", Qt::yellow);
    Start();
    ASSERT_TRUE(WaitForListing(1));
    QListWidget* pList = List();

    // Reads whether "Open" can be chosen, then chooses "Refresh".
    auto inspect = [](bool& bOpenEnabled) {
        QTimer::singleShot(200, [&bOpenEnabled] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu)
                return;
            for (QAction* pAction : pMenu->actions()) {
                if (pAction->text().startsWith("Open"))
                    bOpenEnabled = pAction->isEnabled();
            }
            for (QAction* pAction : pMenu->actions()) {
                if (pAction->text().startsWith("Refresh")) {
                    QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pAction).center());
                    return;
                }
            }
            pMenu->close();
        });
    };
    for (const bool bSelected : {false, true}) {
        pList->item(0)->setSelected(bSelected);
        m_pDlg->m_commands.clear();
        bool bOpenEnabled = !bSelected;
        inspect(bOpenEnabled);
        emit pList->customContextMenuRequested(QPoint(10, 10));
        QCoreApplication::processEvents();
        EXPECT_EQ(bOpenEnabled, bSelected);
        EXPECT_EQ(m_pDlg->m_commands, std::vector<int>{ID_FILE_REFRESH}) << bSelected;
        // The refresh lists the folder again, without a selection.
        ASSERT_TRUE(WaitForListing(1));
        EXPECT_FALSE(pList->item(0)->isSelected());
    }
}

TEST_F(MainWindowLibraryTest, ClosingWhileThumbnailsAreDrawnSavesTheSettings)
{
    // Enough large pages that the worker is still drawing when the window closes.
    constexpr int kPages = 40;
    for (int i = 0; i < kPages; ++i)
        WritePage(QString("page%1.jpg").arg(i), Qt::yellow, QSize(2400, 1800));
    Start();
    // Nothing is handled between the check and the close: the worker runs when it comes.
    ASSERT_TRUE(WaitFor([&] { return Library().IsWorkerRunning() && List()->count() > 0; }));
    m_pDlg->close();
    EXPECT_FALSE(m_pDlg->IsCreated());
    EXPECT_EQ(m_pDlg->GetMediaLibrary(), nullptr);
    EXPECT_EQ(g_pSettings, nullptr);

    CAppSettings saved;
    ASSERT_EQ(saved.LoadSettings(), 1);
    EXPECT_EQ(saved.folder, QFile::encodeName(m_folder).toStdString());
}

} // namespace
