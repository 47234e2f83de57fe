/*
 * Gives each library test a fresh capture folder, real widgets and a library, plus the helpers
 * that fill the folder, run a listing and check the result. Tests write files, list the folder,
 * wait while events are handled, then compare the list's items with the library's names. The
 * process-wide state it changes, the working directory and g_pSettings, is put back or cleared at
 * the end of each test.
 */
#include "LibraryTestSupport.h"

#include "UserNotice.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <climits>

void LibraryTest::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // Stays empty when an assertion above fails; TearDown, which runs even then, leaves the
    // working directory alone in that case.
    m_previousDir = previous;
    ASSERT_EQ(chdir(m_root.path().toLocal8Bit().constData()), 0);

    m_folder = m_root.path() + "/captures";
    ASSERT_TRUE(QDir().mkpath(m_folder));
    m_settings = std::make_unique<CAppSettings>(m_root.path().toStdString());
    m_settings->folder = Folder();
    // Only borrowed: m_settings keeps ownership, so TearDown clears this pointer before freeing
    // the object.
    g_pSettings = m_settings.get();

    m_window = std::make_unique<QWidget>();
    m_pList = new QListWidget(m_window.get());
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pEdit = new QLineEdit(m_window.get());
    m_pEdit->setText(m_folder);
    auto shell = std::make_unique<CFakeShell>();
    m_pShell = shell.get();
    m_library = std::make_unique<CMediaLibrary>(m_pList, m_pEdit, m_window.get(), std::move(shell));
    // The window as context object ends the connection with it, so a later notice can't reach a
    // fixture that is gone.
    QObject::connect(&CUserNotice::Instance(), &CUserNotice::Posted, m_window.get(),
                     [this](const QString& text) { m_notices.append(text); });
}

void LibraryTest::TearDown()
{
    // The library goes before the window, which owns the list and edit box the library was given.
    m_library.reset();
    m_window.reset();
    g_pSettings = nullptr;
    m_settings.reset();
    if (!m_previousDir.empty()) {
        ASSERT_EQ(chdir(m_previousDir.c_str()), 0);
    }
}

void LibraryTest::WritePicture(const QString& name, int w, int h, QColor colour) const
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(PathOf(name), nullptr, 95)) << name.toStdString();
}

void LibraryTest::WriteFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(PathOf(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void LibraryTest::WriteRawNamed(const std::string& name, const QByteArray& bytes) const
{
    const std::string path = Folder() + "/" + name;
    // Plain open() passes the name's bytes on untouched; a QString would have to decode them
    // first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    ::close(fd);
}

void LibraryTest::ListAndWait()
{
    m_library->ListCaptureFolder(Folder());
    WaitForWorker();
}

void LibraryTest::WaitForWorker()
{
    // Handles each of the worker's thumbnails as it comes (a polling wait would add its poll
    // interval to every one); the ticker bounds each wait for the deadline to be seen.
    const QDeadlineTimer deadline(60000);
    QTimer ticker;
    ticker.start(50);
    while (m_library->IsWorkerRunning() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    ASSERT_FALSE(m_library->IsWorkerRunning()) << "the worker did not finish in time";
}

int LibraryTest::IndexOf(const std::string& name) const
{
    const auto& names = m_library->GetFileNames();
    const auto found = std::find(names.begin(), names.end(), name);
    EXPECT_NE(found, names.end()) << name;
    // A missing name yields names.size(), which is no valid row, and the test runs on.
    return static_cast<int>(found - names.begin());
}

void LibraryTest::Select(std::initializer_list<int> rows)
{
    // With extended selection each setSelected adds a row, so clearing first leaves exactly the
    // given ones.
    m_pList->clearSelection();
    for (int row : rows)
        m_pList->item(row)->setSelected(true);
}

void LibraryTest::ExpectListMatchesNames() const
{
    const auto& names = m_library->GetFileNames();
    // Stops here on a mismatch, which keeps names[i] in range below.
    ASSERT_EQ(m_pList->count(), static_cast<int>(names.size()));
    for (int i = 0; i < m_pList->count(); ++i) {
        const QListWidgetItem* pItem = m_pList->item(i);
        EXPECT_EQ(pItem->data(Qt::UserRole).toInt(), i);
        EXPECT_TRUE(pItem->text().isEmpty());
        // The tooltip keeps the file's own spelling: "Photo.JPG" must match the held "photo.jpg".
        EXPECT_EQ(pItem->toolTip().toLower().toStdString(), names[i]);
        EXPECT_EQ(pItem->data(Qt::AccessibleTextRole).toString(), pItem->toolTip());
    }
}

QImage LibraryTest::ThumbnailOf(int row) const
{
    // One fixed size and pixel format let tests compare thumbnails with == and by pixel position.
    return m_pList->item(row)->icon().pixmap(QSize(70, 52)).toImage().convertToFormat(QImage::Format_RGB32);
}
