#pragma once

#include "DesktopShell.h"

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QAbstractEventDispatcher;
class QLineEdit;
class QListWidget;
class QWidget;

// The media library: thumbnails of the files in the capture folder (g_pSettings->folder),
// shown in the main window's list, and the file commands on them. Works on the list
// (control 1009) and the folder box (control 1056) that the main window hands it, on the
// UI thread, and must go before they do.
//
// Listing collects the names at once and starts one worker thread that clears and refills
// the list and draws the thumbnails; the worker changes the list only through blocking
// requests that the UI thread carries out. List item i, name i and thumbnail i always
// describe the same file; item i carries i as its Qt::UserRole data.
class CMediaLibrary : public QObject
{
    Q_OBJECT

public:
    // Sets the list up for thumbnails: icon size 70 × 52, a 78 × 57 grid. pShell gives the
    // desktop services (open, properties, trash questions, folder picker); null for the
    // desktop's own.
    CMediaLibrary(QListWidget* pFileList, QLineEdit* pFolderEdit, QWidget* pOwner,
                  std::unique_ptr<CDesktopShell> pShell = nullptr);
    // Stops a running worker first. The main window should call WaitForThumbnailWorker
    // itself while it is being destroyed, before its own members go: the wait handles events.
    ~CMediaLibrary() override;

    // Stores folder as the capture folder, collects the names of its pictures and videos
    // and starts the worker that rebuilds the list. Waits for a running worker first.
    void ListCaptureFolder(const std::string& folder);
    // Asks a running worker to stop after its current file and handles the UI thread's
    // events until it has ended. Returns at once when no worker runs.
    void WaitForThumbnailWorker();

    // The file commands. Each works on the selected items in list order.
    void OnOpenFile();          // the first selected file, with its default program
    void OnFileProperties();    // properties of the first selected file
    void OnSelectAll();
    void OnInverseSelection();
    void OnCopyFiles();         // the selected files on the clipboard, to be copied
    void OnCutFiles();          // ... to be moved
    void OnDeleteFiles();       // to the trash after the user's confirmation; lists again
    void OnRefresh();           // lists the capture folder again
    void OnBrowseFolder();      // a new capture folder, saved at once and listed

    // Runs the command of menu 137 or of the browse button 1057 with that number; false
    // for any other number.
    bool OnCommand(int nId);
    // True when at least one item is selected (the context menu's choice of popup).
    bool HasSelection() const;

    // Lower-cased names of the listed files, without folder.
    const std::vector<std::string>& GetFileNames() const { return m_fileNames; }
    // The drawn thumbnails; plain white until drawn and for undecodable files.
    const std::vector<QImage>& GetThumbnails() const { return m_thumbnails; }
    bool IsWorkerRunning() const { return m_bWorkerRunning != 0; }

private:
    // Marks the worker running and starts it on the names collected last. Only when no
    // worker runs.
    void StartThumbnailWorker();
    void ThumbnailWorker(std::string folder, std::vector<std::string> names, std::string appFolder,
                         QAbstractEventDispatcher* pUiDispatcher);
    void RunOnUiThread(const std::function<void()>& request);
    // The worker's requests.
    void BeginFill(size_t nCount);
    void InsertFileItem(int i);
    void SetThumbnail(int i, const QImage& thumbnail);
    void EndFill();

    void ClearList();
    void ReleaseWorkerThread();
    const std::string& CaptureFolder() const;
    // The path as the file system spells it: a name need not be UTF-8.
    std::string FilePath(size_t k) const;
    // The item data of the first selected item, -1 when none is selected.
    int FirstSelectedFile() const;
    // Paths (and names) of the selected files in list order; false when an item has no
    // name behind it, as in the moment between a new listing and the worker's clearing.
    bool GetSelectedFiles(std::vector<std::string>& paths, QStringList& names) const;
    void PutSelectionOnClipboard(bool bCopy);

    QPointer<QListWidget> m_fileList;
    QPointer<QLineEdit> m_folderEdit;
    QPointer<QWidget> m_pOwner;
    std::unique_ptr<CDesktopShell> m_pShell;
    const QIcon m_blankIcon;

    std::vector<std::string> m_fileNames;   // lower-cased
    std::vector<std::string> m_diskNames;   // as the file system spells them: paths use these
    std::vector<QImage> m_thumbnails;       // UI thread only
    std::atomic<int> m_bWorkerRunning{0};
    std::atomic<int> m_bStopWorker{0};
    std::thread m_worker;
};
