#pragma once

#include "DesktopShell.h"
#include "ThumbnailWorker.h"

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QWidget;

// The media library: thumbnails of the files in the capture folder (g_pSettings->folder),
// shown in the main window's list, and the file commands on them. Works on the list
// (control 1009) and the folder box (control 1056) that the main window hands it, on the
// UI thread; either may go first.
//
// A listing adds an item for every file, with the placeholder picture: the first
// kItemsPerTurn at once, then as many as fit in kTurnMilliseconds a turn of the event loop,
// so that a large folder never holds the UI thread up and the list does not lay itself out
// again for every few items; a newer listing drops the rest of an older one. Worker
// threads, one a core, draw the thumbnails of the items in view first, then of those around
// them, from the desktop's thumbnail cache where it holds them; each comes back as a queued
// signal, in that order, and fills its item in. A file just captured is added alone
// (AddCapturedFile). At most kMaxHeldThumbnails are
// held: items scrolled far away give theirs up and have them drawn again when they come
// near. List item i and name i always describe the same file; item i carries i as its
// Qt::UserRole data.
class CMediaLibrary : public QObject
{
    Q_OBJECT

public:
    // Enough for a list filling a large screen (24 × 19 items at 1920 × 1080) and the
    // pages around it, at about 15 kB a thumbnail.
    static constexpr int kMaxHeldThumbnails = 1000;
    // Items added to the list at once, and at least in every later turn of the event loop.
    static constexpr int kItemsPerTurn = 50;
    // How long a later turn goes on adding items.
    static constexpr int kTurnMilliseconds = 8;

    // Sets the list up for thumbnails: icon size 70 × 52, a 78 × 57 grid. pShell gives the
    // desktop services (open, properties, trash questions, folder picker); null for the
    // desktop's own.
    CMediaLibrary(QListWidget* pFileList, QLineEdit* pFolderEdit, QWidget* pOwner,
                  std::unique_ptr<CDesktopShell> pShell = nullptr);
    // Cancels the thumbnails still to be drawn; never waits for the worker.
    ~CMediaLibrary() override;

    // Stores folder as the capture folder, collects the names of its pictures and videos,
    // shows their items and has their thumbnails drawn. A listing still being drawn is
    // dropped.
    void ListCaptureFolder(const std::string& folder);

    // Shows the file at path, just captured into the capture folder, without listing the
    // folder again: its item goes where a listing would put it, and only its thumbnail is
    // drawn. A file already listed under that name has its thumbnail drawn again. Nothing
    // happens for a file that is not there, not in the capture folder or not a media file.
    // When other files came or went since the listing, the folder is listed again.
    void AddCapturedFile(const std::string& path);

    // The file commands. Each works on the selected items in list order.
    void OnOpenFile();          // the first selected file, with its default program
    void OnFileProperties();    // properties of the first selected file
    void OnSelectAll();
    void OnInverseSelection();
    void OnCopyFiles();         // the selected files on the clipboard, to be copied
    void OnCutFiles();          // ... to be moved
    void OnDeleteFiles();       // asks; once confirmed, to the trash and listed again
    void OnRefresh();           // lists the capture folder again
    void OnBrowseFolder();      // offers a picker; a folder chosen is saved at once and listed

    // Runs the command of menu 137 or of the browse button 1057 with that number; false
    // for any other number.
    bool OnCommand(int nId);
    // True when at least one item is selected (the context menu's choice of popup).
    bool HasSelection() const;

    // Lower-cased names of the listed files, without folder.
    const std::vector<std::string>& GetFileNames() const { return m_fileNames; }
    // True while items of the listing are still to be added.
    bool IsFilling() const { return m_nFilled < m_diskNames.size(); }
    // True while items are still to be added or thumbnails of the items in and around the
    // view are still to come.
    bool IsWorkerRunning() const { return m_nPending > 0 || IsFilling(); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    enum EThumbnailState : unsigned char { kNotDrawn, kRequested, kHeld };

    // Adds the next kItemsPerTurn items.
    void AddItemBatch();
    // Adds items for a turn, has their thumbnails drawn, and the rest added on the next turn.
    void AddItems();
    // A new item showing name k, with the placeholder.
    QListWidgetItem* NewItem(size_t k) const;
    // Puts name in at k, its item too when the items before it are there.
    void InsertName(size_t k, const std::string& name);
    // Forgets the thumbnails asked for: the worker's answers to them go nowhere.
    void RenewRequests();
    // The items in view, [first, end); empty before the list has a size.
    std::pair<int, int> VisibleItems() const;
    // Gives up the thumbnails of items that left the range around the view and asks the
    // worker for those of the range still missing, the ones in view first.
    void RequestThumbnails();
    void OnThumbnailDrawn(quint64 nListing, int nItem, const QImage& thumbnail);
    void DropThumbnail(int i);
    const std::string& CaptureFolder() const;
    // The path as the file system spells it: a name need not be UTF-8.
    std::string FilePath(size_t k) const;
    // The item data of the first selected item, -1 when none is selected.
    int FirstSelectedFile() const;
    // Paths (and names) of the selected files in list order.
    void GetSelectedFiles(std::vector<std::string>& paths, QStringList& names) const;
    void PutSelectionOnClipboard(bool bCopy);
    // Moves the files to the trash, tells the user of those that stayed, lists again.
    void MoveToTrash(const std::vector<std::string>& paths);
    // Makes the chosen folder the capture folder: shown, saved and listed.
    void UseCaptureFolder(const QString& chosen);

    QPointer<QListWidget> m_fileList;
    QPointer<QLineEdit> m_folderEdit;
    QPointer<QWidget> m_pOwner;
    std::unique_ptr<CDesktopShell> m_pShell;
    const QIcon m_blankIcon;

    std::vector<std::string> m_fileNames;   // lower-cased
    std::vector<std::string> m_diskNames;   // as the file system spells them: paths use these
    std::string m_videoPicture;             // drawn for every video
    quint64 m_nListing = 0;                 // tells the worker's results of older listings apart
    size_t m_nFilled = 0;                   // names that have their item in the list
    QTimer m_addItems;                      // adds the next items on the next turn
    std::vector<EThumbnailState> m_thumbnailStates;
    int m_nWantedFirst = 0;                 // the items whose thumbnails are wanted, around the view
    int m_nWantedEnd = 0;
    int m_nPending = 0;                     // of those, requested and not yet drawn
    CThumbnailWorker m_worker;
    QTimer m_viewChanged;                   // one look at the view for a burst of scrolling
};
