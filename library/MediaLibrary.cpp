#include "MediaLibrary.h"

#include "AppSettings.h"
#include "AppUtility.h"
#include "CaptureFolderScan.h"
#include "DesktopShell.h"
#include "FileClipboardData.h"
#include "LocalFileUrl.h"
#include "MediaFileName.h"
#include "Resource.h"
#include "ThumbnailPainter.h"
#include "ThumbnailPlacement.h"
#include "TrashFiles.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

#include <cassert>
#include <system_error>

namespace {

constexpr int kBrowseButtonId = 1057;

std::string LowerCaseName(const std::string& name)
{
    return QFile::encodeName(QFile::decodeName(name.c_str()).toLower()).toStdString();
}

} // namespace

CMediaLibrary::CMediaLibrary(QListWidget* pFileList, QLineEdit* pFolderEdit, QWidget* pOwner,
                             std::unique_ptr<CDesktopShell> pShell)
    : m_fileList(pFileList),
      m_folderEdit(pFolderEdit),
      m_pOwner(pOwner),
      m_pShell(pShell ? std::move(pShell) : std::make_unique<CDesktopShell>()),
      m_blankIcon(QPixmap::fromImage(BlankThumbnail()))
{
    m_fileList->setViewMode(QListView::IconMode);
    m_fileList->setIconSize(QSize(kThumbnailWidth, kThumbnailHeight));
    m_fileList->setGridSize(QSize(kThumbnailGridWidth, kThumbnailGridHeight));
    m_fileList->setResizeMode(QListView::Adjust);
    m_fileList->setUniformItemSizes(true);
}

CMediaLibrary::~CMediaLibrary()
{
    WaitForThumbnailWorker();
}

// ---------------------------------------------------------------------------------------
// Listing

void CMediaLibrary::ListCaptureFolder(const std::string& folder)
{
    if (m_bWorkerRunning)
        WaitForThumbnailWorker();
    // folder may be the settings' own string.
    const std::string listed = folder;
    g_pSettings->folder = listed;

    m_diskNames = ScanCaptureFolder(listed);
    m_fileNames.clear();
    for (const std::string& name : m_diskNames)
        m_fileNames.push_back(LowerCaseName(name));
    StartThumbnailWorker();
}

void CMediaLibrary::StartThumbnailWorker()
{
    // A worker that has ended may still have to be joined.
    ReleaseWorkerThread();
    // Set before the thread runs, so that a worker that ends at once leaves it cleared.
    m_bWorkerRunning = 1;
    try {
        m_worker = std::thread(&CMediaLibrary::ThumbnailWorker, this, CaptureFolder(), m_diskNames,
                               CAppUtility().GetAppFolder(), QAbstractEventDispatcher::instance(thread()));
    } catch (const std::system_error&) {
        // Items left from the last listing would no longer match the names.
        m_bWorkerRunning = 0;
        ClearList();
    }
}

void CMediaLibrary::WaitForThumbnailWorker()
{
    if (m_bWorkerRunning) {
        m_bStopWorker = 1;
        // The worker's requests are events of this thread: they must go on being handled.
        // Its last act wakes this loop up.
        while (m_bWorkerRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    ReleaseWorkerThread();
}

void CMediaLibrary::ReleaseWorkerThread()
{
    if (m_worker.joinable())
        m_worker.join();
}

void CMediaLibrary::ThumbnailWorker(std::string folder, std::vector<std::string> names, std::string appFolder,
                                    QAbstractEventDispatcher* pUiDispatcher)
{
    const std::string videoPicture = appFolder + "/avi.jpg";
    RunOnUiThread([&] { BeginFill(names.size()); });
    for (size_t i = 0; i < names.size() && m_bStopWorker != 1; ++i) {
        const int nItem = static_cast<int>(i);
        RunOnUiThread([&] { InsertFileItem(nItem); });
        const std::string path = folder + "/" + names[i];
        // Videos are never opened: all of them show the one picture beside the program.
        const QImage thumbnail = DrawThumbnail(IsVideoFileName(path) ? videoPicture : path);
        RunOnUiThread([&] { SetThumbnail(nItem, thumbnail); });
    }
    RunOnUiThread([&] { EndFill(); });

    m_bStopWorker = 0;
    m_bWorkerRunning = 0;
    // The UI thread may be waiting for the flag in WaitForThumbnailWorker.
    if (pUiDispatcher)
        pUiDispatcher->wakeUp();
}

void CMediaLibrary::RunOnUiThread(const std::function<void()>& request)
{
    QMetaObject::invokeMethod(this, request, Qt::BlockingQueuedConnection);
}

void CMediaLibrary::BeginFill(size_t nCount)
{
    m_thumbnails.assign(nCount, BlankThumbnail());
    if (!m_fileList)
        return;
    m_fileList->clear();
    // Painted once, when the fill is done.
    m_fileList->setUpdatesEnabled(false);
}

void CMediaLibrary::InsertFileItem(int i)
{
    if (!m_fileList)
        return;
    const QString name = QFile::decodeName(m_diskNames[i].c_str());
    auto* pItem = new QListWidgetItem(m_blankIcon, QString());
    pItem->setData(Qt::UserRole, i);
    // The thumbnail has no caption; the name is there for the pointer and for screen readers.
    pItem->setToolTip(name);
    pItem->setData(Qt::AccessibleTextRole, name);
    m_fileList->insertItem(i, pItem);
}

void CMediaLibrary::SetThumbnail(int i, const QImage& thumbnail)
{
    m_thumbnails[i] = thumbnail;
    if (QListWidgetItem* pItem = m_fileList ? m_fileList->item(i) : nullptr)
        pItem->setIcon(QPixmap::fromImage(thumbnail));
}

void CMediaLibrary::EndFill()
{
    if (!m_fileList)
        return;
    m_fileList->setUpdatesEnabled(true);
    m_fileList->viewport()->update();
}

void CMediaLibrary::ClearList()
{
    m_thumbnails.clear();
    if (m_fileList)
        m_fileList->clear();
}

// ---------------------------------------------------------------------------------------
// File commands

const std::string& CMediaLibrary::CaptureFolder() const
{
    assert(g_pSettings);
    return g_pSettings->folder;
}

std::string CMediaLibrary::FilePath(size_t k) const
{
    return CaptureFolder() + "/" + m_diskNames[k];
}

int CMediaLibrary::FirstSelectedFile() const
{
    for (int i = 0; m_fileList && i < m_fileList->count(); ++i) {
        if (m_fileList->item(i)->isSelected())
            return m_fileList->item(i)->data(Qt::UserRole).toInt();
    }
    return -1;
}

bool CMediaLibrary::GetSelectedFiles(std::vector<std::string>& paths, QStringList& names) const
{
    for (int i = 0; m_fileList && i < m_fileList->count(); ++i) {
        if (!m_fileList->item(i)->isSelected())
            continue;
        if (static_cast<size_t>(i) >= m_diskNames.size())
            return false;
        paths.push_back(FilePath(i));
        names.append(QFile::decodeName(m_diskNames[i].c_str()));
    }
    return true;
}

bool CMediaLibrary::HasSelection() const
{
    return FirstSelectedFile() >= 0;
}

void CMediaLibrary::OnOpenFile()
{
    const int k = FirstSelectedFile();
    if (k >= 0 && static_cast<size_t>(k) < m_diskNames.size())
        m_pShell->OpenFile(LocalFileUrl(FilePath(k)));
}

void CMediaLibrary::OnFileProperties()
{
    const int k = FirstSelectedFile();
    if (k >= 0 && static_cast<size_t>(k) < m_diskNames.size())
        m_pShell->ShowProperties(LocalFileUrl(FilePath(k)), m_pOwner);
}

void CMediaLibrary::OnSelectAll()
{
    if (m_fileList)
        m_fileList->selectAll();
}

void CMediaLibrary::OnInverseSelection()
{
    if (!m_fileList || m_fileList->count() == 0)
        return;
    // One toggle of the whole range: the current item and the anchor stay as they are.
    const QAbstractItemModel* pModel = m_fileList->model();
    const QItemSelection all(pModel->index(0, 0), pModel->index(m_fileList->count() - 1, 0));
    m_fileList->selectionModel()->select(all, QItemSelectionModel::Toggle);
}

void CMediaLibrary::PutSelectionOnClipboard(bool bCopy)
{
    std::vector<std::string> paths;
    QStringList names;
    if (GetSelectedFiles(paths, names) && !paths.empty())
        PutFilesOnClipboard(paths, bCopy);
}

void CMediaLibrary::OnCopyFiles()
{
    PutSelectionOnClipboard(true);
}

void CMediaLibrary::OnCutFiles()
{
    PutSelectionOnClipboard(false);
}

void CMediaLibrary::OnDeleteFiles()
{
    std::vector<std::string> paths;
    QStringList names;
    if (!GetSelectedFiles(paths, names) || paths.empty())
        return;
    if (!m_pShell->ConfirmTrash(names, m_pOwner))
        return;
    const QStringList failures = MoveFilesToTrash(paths);
    if (!failures.isEmpty())
        m_pShell->ReportTrashFailures(failures, m_pOwner);
    // Listed again even after a failure: some files may have gone, or were gone already.
    OnRefresh();
}

void CMediaLibrary::OnRefresh()
{
    ListCaptureFolder(CaptureFolder());
}

void CMediaLibrary::OnBrowseFolder()
{
    const QString chosen = m_pShell->PickFolder(QFile::decodeName(CaptureFolder().c_str()), m_pOwner);
    if (chosen.isEmpty())
        return;
    const std::string folder = QFile::encodeName(chosen).toStdString();
    g_pSettings->folder = folder;
    if (m_folderEdit)
        m_folderEdit->setText(chosen);
    // Every later capture goes to the new folder: it must survive a crash.
    g_pSettings->SaveSettings();
    ListCaptureFolder(folder);
}

bool CMediaLibrary::OnCommand(int nId)
{
    switch (nId) {
    case ID_FILE_OPEN: OnOpenFile(); return true;
    case ID_FILE_PROPERTIES: OnFileProperties(); return true;
    case ID_FILE_REFRESH: OnRefresh(); return true;
    case ID_FILE_SELECTALL: OnSelectAll(); return true;
    case ID_FILE_INVERSE: OnInverseSelection(); return true;
    case ID_FILE_COPY: OnCopyFiles(); return true;
    case ID_FILE_DELETE: OnDeleteFiles(); return true;
    case ID_FILE_CUT: OnCutFiles(); return true;
    case kBrowseButtonId: OnBrowseFolder(); return true;
    default: return false;
    }
}
