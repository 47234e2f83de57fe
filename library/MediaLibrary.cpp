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
#include "UserNotice.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPixmap>
#include <QScrollBar>

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <string_view>
#include <unordered_map>

namespace {

Q_LOGGING_CATEGORY(lcLibrary, "talwick.library")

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
      m_blankIcon(QPixmap::fromImage(BlankThumbnail())),
      m_videoPicture(CAppUtility().GetAppFolder() + "/avi.jpg")
{
    m_fileList->setViewMode(QListView::IconMode);
    m_fileList->setIconSize(QSize(kThumbnailWidth, kThumbnailHeight));
    m_fileList->setGridSize(QSize(kThumbnailGridWidth, kThumbnailGridHeight));
    m_fileList->setResizeMode(QListView::Adjust);
    m_fileList->setUniformItemSizes(true);

    connect(&m_worker, &CThumbnailWorker::ThumbnailDrawn, this, &CMediaLibrary::OnThumbnailDrawn,
            Qt::QueuedConnection);
    m_addItems.setSingleShot(true);
    m_addItems.setInterval(0);
    connect(&m_addItems, &QTimer::timeout, this, &CMediaLibrary::AddItems);
    m_viewChanged.setSingleShot(true);
    m_viewChanged.setInterval(0);
    connect(&m_viewChanged, &QTimer::timeout, this, &CMediaLibrary::RequestThumbnails);
    // What is in view changes with the scroll position, the list's size and its layout.
    QScrollBar* pScrollBar = m_fileList->verticalScrollBar();
    connect(pScrollBar, &QScrollBar::valueChanged, &m_viewChanged, qOverload<>(&QTimer::start));
    connect(pScrollBar, &QScrollBar::rangeChanged, &m_viewChanged, qOverload<>(&QTimer::start));
    m_fileList->viewport()->installEventFilter(this);
}

CMediaLibrary::~CMediaLibrary() = default;

bool CMediaLibrary::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Resize)
        m_viewChanged.start();
    return QObject::eventFilter(pWatched, pEvent);
}

// ---------------------------------------------------------------------------------------
// Listing

void CMediaLibrary::ListCaptureFolder(const std::string& folder)
{
    // folder may be the settings' own string.
    const std::string listed = folder;
    g_pSettings->folder = listed;

    ++m_nListing;
    m_diskNames = ScanCaptureFolder(listed);
    m_fileNames.clear();
    m_fileNames.reserve(m_diskNames.size());
    for (const std::string& name : m_diskNames)
        m_fileNames.push_back(LowerCaseName(name));
    m_thumbnailStates.assign(m_diskNames.size(), kNotDrawn);
    m_nWantedFirst = m_nWantedEnd = 0;
    m_nPending = 0;
    m_addItems.stop();
    m_nFilled = 0;
    if (m_fileList)
        m_fileList->clear();
    AddItemBatch();
    if (IsFilling())
        m_addItems.start();
    RequestThumbnails();
}

void CMediaLibrary::AddItems()
{
    QElapsedTimer turn;
    turn.start();
    do
        AddItemBatch();
    while (IsFilling() && !turn.hasExpired(kTurnMilliseconds));
    if (IsFilling())
        m_addItems.start();
    RequestThumbnails();
}

void CMediaLibrary::AddItemBatch()
{
    if (!m_fileList) {
        m_nFilled = m_diskNames.size();
        return;
    }
    const size_t nEnd = std::min(m_diskNames.size(), m_nFilled + kItemsPerTurn);
    for (; m_nFilled < nEnd; ++m_nFilled)
        m_fileList->addItem(NewItem(m_nFilled));
}

QListWidgetItem* CMediaLibrary::NewItem(size_t k) const
{
    const QString name = QFile::decodeName(m_diskNames[k].c_str());
    auto* pItem = new QListWidgetItem(m_blankIcon, QString());
    pItem->setData(Qt::UserRole, static_cast<int>(k));
    // The thumbnail has no caption; the name is there for the pointer and for screen readers.
    pItem->setToolTip(name);
    pItem->setData(Qt::AccessibleTextRole, name);
    return pItem;
}

void CMediaLibrary::AddCapturedFile(const std::string& path)
{
    const size_t nSlash = path.find_last_of('/');
    const std::string name = nSlash == std::string::npos ? path : path.substr(nSlash + 1);
    const std::string folder = nSlash == std::string::npos ? std::string(".") : nSlash == 0 ? std::string("/") : path.substr(0, nSlash);
    struct stat file, listedFolder, fileFolder;
    // A file of another folder (the capture folder changed meanwhile) is not shown here.
    if (name.empty() || !IsMediaFileName(name) || ::stat(path.c_str(), &file) != 0 || S_ISDIR(file.st_mode)
        || ::stat(folder.c_str(), &fileFolder) != 0 || ::stat(CaptureFolder().c_str(), &listedFolder) != 0
        || fileFolder.st_dev != listedFolder.st_dev || fileFolder.st_ino != listedFolder.st_ino)
        return;

    const std::vector<std::string> scanned = ScanCaptureFolder(CaptureFolder());
    std::unordered_map<std::string_view, size_t> listedAt;
    listedAt.reserve(m_diskNames.size());
    for (size_t k = 0; k < m_diskNames.size(); ++k)
        listedAt.emplace(m_diskNames[k], k);
    const auto listed = listedAt.find(name);
    const size_t nListedScanned = std::count_if(scanned.begin(), scanned.end(),
                                                [&listedAt](const std::string& other) { return listedAt.count(other) > 0; });
    // Files came or went beside the capture since the listing: the list shows the folder
    // as it is only when listed again whole.
    if (nListedScanned != m_diskNames.size() || scanned.size() != m_diskNames.size() + (listed == listedAt.end())) {
        ListCaptureFolder(CaptureFolder());
        return;
    }
    if (listed != listedAt.end()) {
        // Written over: its thumbnail is drawn again.
        RenewRequests();
        DropThumbnail(static_cast<int>(listed->second));
        RequestThumbnails();
        return;
    }
    // Where a listing would put it: right after the nearest name before it, in the folder's
    // order.
    const auto scannedAt = std::find(scanned.begin(), scanned.end(), name);
    size_t k = 0;
    for (auto before = scannedAt; before != scanned.begin();) {
        if (const auto found = listedAt.find(*--before); found != listedAt.end()) {
            k = found->second + 1;
            break;
        }
    }
    InsertName(k, name);
}

void CMediaLibrary::InsertName(size_t k, const std::string& name)
{
    // Every later item moves on by one: thumbnails asked for by the old numbers go nowhere.
    RenewRequests();
    m_diskNames.insert(m_diskNames.begin() + k, name);
    m_fileNames.insert(m_fileNames.begin() + k, LowerCaseName(name));
    m_thumbnailStates.insert(m_thumbnailStates.begin() + k, kNotDrawn);
    const int nItem = static_cast<int>(k);
    if (nItem < m_nWantedFirst)
        ++m_nWantedFirst;
    if (nItem < m_nWantedEnd)
        ++m_nWantedEnd;
    // Names past the items are added by the listing's later turns.
    if (k <= m_nFilled) {
        if (m_fileList) {
            m_fileList->insertItem(nItem, NewItem(k));
            for (int i = nItem + 1; i <= static_cast<int>(m_nFilled); ++i)
                m_fileList->item(i)->setData(Qt::UserRole, i);
        }
        ++m_nFilled;
    }
    RequestThumbnails();
}

void CMediaLibrary::RenewRequests()
{
    ++m_nListing;
    for (EThumbnailState& state : m_thumbnailStates) {
        if (state == kRequested)
            state = kNotDrawn;
    }
    m_nPending = 0;
}

std::pair<int, int> CMediaLibrary::VisibleItems() const
{
    const int nCount = m_fileList ? m_fileList->count() : 0;
    if (nCount == 0)
        return {0, 0};
    // The grid runs left to right, then down: item rectangles only ever move down with the
    // row, so both ends are found by halving.
    const QRect view = m_fileList->viewport()->rect();
    const auto firstWhere = [this](int nLow, int nHigh, const auto& isPast) {
        while (nLow < nHigh) {
            const int nMiddle = nLow + (nHigh - nLow) / 2;
            if (isPast(m_fileList->visualItemRect(m_fileList->item(nMiddle))))
                nHigh = nMiddle;
            else
                nLow = nMiddle + 1;
        }
        return nLow;
    };
    const int nFirst = firstWhere(0, nCount, [&view](const QRect& item) { return item.bottom() >= view.top(); });
    const int nEnd = firstWhere(nFirst, nCount, [&view](const QRect& item) { return item.top() > view.bottom(); });
    return {nFirst, nEnd};
}

void CMediaLibrary::RequestThumbnails()
{
    // Only items already in the list: a thumbnail must have an item to go to.
    const int nCount = static_cast<int>(m_nFilled);
    const auto [nVisibleFirst, nVisibleEnd] = VisibleItems();
    // The wanted range: the items in view and as many around them as may be held.
    const int nSpare = std::max(0, kMaxHeldThumbnails - (nVisibleEnd - nVisibleFirst));
    const int nWantedEnd = std::min(nCount, std::max(0, nVisibleFirst - nSpare / 2) + kMaxHeldThumbnails);
    const int nWantedFirst = std::max(0, nWantedEnd - kMaxHeldThumbnails);
    // A view of more items than may be held has the top of it drawn.
    const int nDrawnFirst = std::max(nVisibleFirst, nWantedFirst);
    const int nDrawnEnd = std::min(nVisibleEnd, nWantedEnd);
    for (int i = m_nWantedFirst; i < m_nWantedEnd; ++i) {
        if (i < nWantedFirst || i >= nWantedEnd)
            DropThumbnail(i);
    }
    m_nWantedFirst = nWantedFirst;
    m_nWantedEnd = nWantedEnd;

    // In view first, then outwards, one item after and one before in turn.
    std::vector<SThumbnailRequest> requests;
    const auto request = [&](int i) {
        if (m_thumbnailStates[i] == kHeld)
            return;
        if (m_thumbnailStates[i] == kNotDrawn) {
            m_thumbnailStates[i] = kRequested;
            ++m_nPending;
        }
        // Videos are never opened: all of them show the one picture beside the program.
        const std::string path = FilePath(i);
        if (IsVideoFileName(path))
            requests.push_back({i, m_videoPicture, false});
        else
            requests.push_back({i, path, true});
    };
    for (int i = nDrawnFirst; i < nDrawnEnd; ++i)
        request(i);
    int nAfter = std::max(nDrawnEnd, nDrawnFirst);
    int nBefore = nDrawnFirst - 1;
    while (nAfter < nWantedEnd || nBefore >= nWantedFirst) {
        if (nAfter < nWantedEnd)
            request(nAfter++);
        if (nBefore >= nWantedFirst)
            request(nBefore--);
    }
    m_worker.Request(m_nListing, std::move(requests));
}

void CMediaLibrary::OnThumbnailDrawn(quint64 nListing, int nItem, const QImage& thumbnail)
{
    // Only a thumbnail still wanted is kept: that bounds the thumbnails held.
    if (nListing != m_nListing || nItem < m_nWantedFirst || nItem >= m_nWantedEnd
        || m_thumbnailStates[nItem] != kRequested)
        return;
    m_thumbnailStates[nItem] = kHeld;
    --m_nPending;
    if (QListWidgetItem* pItem = m_fileList ? m_fileList->item(nItem) : nullptr)
        pItem->setIcon(QPixmap::fromImage(thumbnail));
}

void CMediaLibrary::DropThumbnail(int i)
{
    if (m_thumbnailStates[i] == kRequested)
        --m_nPending;
    else if (QListWidgetItem* pItem = m_thumbnailStates[i] == kHeld && m_fileList ? m_fileList->item(i) : nullptr)
        pItem->setIcon(m_blankIcon);
    m_thumbnailStates[i] = kNotDrawn;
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

void CMediaLibrary::GetSelectedFiles(std::vector<std::string>& paths, QStringList& names) const
{
    for (int i = 0; m_fileList && i < m_fileList->count(); ++i) {
        if (!m_fileList->item(i)->isSelected())
            continue;
        paths.push_back(FilePath(i));
        names.append(QFile::decodeName(m_diskNames[i].c_str()));
    }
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
    GetSelectedFiles(paths, names);
    if (!paths.empty())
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
    GetSelectedFiles(paths, names);
    if (paths.empty())
        return;
    // The answer may come after the library has gone with its window.
    const QPointer<CMediaLibrary> pThis(this);
    m_pShell->ConfirmTrash(names, m_pOwner, [pThis, paths](bool bConfirmed) {
        if (pThis && bConfirmed)
            pThis->MoveToTrash(paths);
    });
}

void CMediaLibrary::MoveToTrash(const std::vector<std::string>& paths)
{
    const QStringList failures = MoveFilesToTrash(paths);
    if (!failures.isEmpty()) {
        ReportFailure(lcLibrary(), tr("Not moved to the trash from %1: %2")
                                       .arg(QFile::decodeName(CaptureFolder().c_str()), failures.join(QStringLiteral("; "))));
    }
    // Listed again even after a failure: some files may have gone, or were gone already.
    OnRefresh();
}

void CMediaLibrary::OnRefresh()
{
    ListCaptureFolder(CaptureFolder());
}

void CMediaLibrary::OnBrowseFolder()
{
    const QPointer<CMediaLibrary> pThis(this);
    m_pShell->PickFolder(QFile::decodeName(CaptureFolder().c_str()), m_pOwner, [pThis](const QString& chosen) {
        if (pThis && !chosen.isEmpty())
            pThis->UseCaptureFolder(chosen);
    });
}

void CMediaLibrary::UseCaptureFolder(const QString& chosen)
{
    const std::string folder = QFile::encodeName(chosen).toStdString();
    g_pSettings->folder = folder;
    if (m_folderEdit)
        m_folderEdit->setText(chosen);
    // Every later capture goes to the new folder: it must survive a crash.
    if (!g_pSettings->SaveSettings())
        ReportFailure(lcLibrary(), QString::fromStdString(g_pSettings->GetSaveFailure()));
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
