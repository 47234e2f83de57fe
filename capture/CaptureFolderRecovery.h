#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// Cleans up after a program that was killed while it saved into the capture folder: removes
// the temporary files of snapshot saves whose processes are gone (CStagedFile) and turns each
// interrupted recording "NAME.wmv.part" into the playable "NAME-recovered.wmv" (numbered when
// that is taken, never replacing a file; CAsfRecovery), telling the user of each. A part file
// that a running recording holds (its lock, in this process or another) is left alone; one
// without a single complete packet holds nothing and is removed.
class CCaptureFolderRecovery : public QObject
{
public:
    // Sweeps strFolder on a worker thread. The sweep belongs to pReceiver and ends with it;
    // onRecovered runs on pReceiver's thread when the sweep recovered a recording.
    static void Start(QObject* pReceiver, const QString& strFolder, std::function<void()> onRecovered);

    // The sweep itself, on the calling thread; it stops between two files once bStop is set.
    // Returns how many recordings it recovered.
    static int Sweep(const QString& strFolder, const std::atomic<bool>& bStop);

    // Stops the sweep after the file at hand and waits for it.
    ~CCaptureFolderRecovery() override;

private:
    explicit CCaptureFolderRecovery(QObject* pReceiver);

    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
