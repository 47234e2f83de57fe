#pragma once

#include "RecognisedText.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class CRecognitionWorker;

// Recognises the text of a picture on a worker thread and hands it out block by block in
// reading order, first block first, so that speaking can start while the rest is read. The
// engine is loaded when the object is made and kept for the next read.
class CPageRecognition : public QObject
{
    Q_OBJECT

public:
    explicit CPageRecognition(QObject* pParent = nullptr);
    ~CPageRecognition() override; // cancels; never waits for the worker

    void Start(const QImage& picture); // UI thread; cancels a recognition still running
    void Cancel();                     // nothing more is emitted after it returns
    bool IsRunning() const;

    // Reads the engine's data from strFolder instead of the installed packages' folder.
    void SetDataFolder(const QString& strFolder);

signals:
    void BlockRecognised(const CRecognisedBlock& block); // reading order, first block first
    void Finished();                                     // every block delivered (maybe none)
    void Failed(const QString& strWhy);                  // e.g. no language data: says what and where

private:
    std::shared_ptr<CRecognitionWorker> m_pWorker;
    QString m_strDataFolder;
    uint64_t m_nRead = 0; // the read whose results are wanted
    bool m_bRunning = false;
};

// Any thread, blocking: the picture's whole text, blocks separated by an empty line.
// Empty and strError set on failure.
QString RecogniseText(const QImage& picture, QString& strError);
