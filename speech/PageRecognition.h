#pragma once

#include "RecognisedText.h"
#include "RecognitionWorker.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class CRecognitionWorker;

// Recognises the text of a picture on a worker thread and hands it out block by block in
// reading order, first block first, so that speaking can start while the rest is read. The
// engine is loaded on the worker when it first starts and kept for the next read.
class CPageRecognition : public QObject
{
    Q_OBJECT

public:
    explicit CPageRecognition(QObject* pParent = nullptr);
    ~CPageRecognition() override; // cancels; never waits for the worker

    // Starts the worker, which loads the engine, so that the first read need not wait for it.
    // Reading does it too; the program calls it once its first picture is shown.
    void Prepare();
    void Start(const QImage& picture); // UI thread; cancels a recognition still running
    void Cancel();                     // nothing more is emitted after it returns
    bool IsRunning() const;

    // Reads the engine's data from strFolder instead of the installed packages' folder.
    void SetDataFolder(const QString& strFolder);
    // Reads in strLanguage (an engine's name, see CRecognitionLanguage::Installed) from the next
    // read on, when its data is installed; empty, or not installed: the locale's language.
    void SetLanguage(const QString& strLanguage);

signals:
    void BlockRecognised(const CRecognisedBlock& block); // reading order, first block first
    void Finished();                                     // every block delivered (maybe none)
    void Failed(const QString& strWhy);                  // e.g. no language data: says what and where

private:
    CRecognitionEvents m_events;                  // for the worker, once it starts
    std::shared_ptr<CRecognitionWorker> m_pWorker; // null until Prepare() or the first read
    QString m_strDataFolder;
    QString m_strLanguage;
    uint64_t m_nRead = 0; // the read whose results are wanted
    bool m_bRunning = false;
};

// Any thread, blocking: the picture's whole text, blocks separated by an empty line.
// Empty and strError set on failure. Setting *pbCancel from another thread stops the reading
// soon after: empty, and strError set.
QString RecogniseText(const QImage& picture, QString& strError, const std::atomic<bool>* pbCancel = nullptr);
