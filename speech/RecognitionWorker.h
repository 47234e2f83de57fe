#pragma once

#include "RecognisedText.h"

#include <QImage>
#include <QLocale>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CRecognitionEngine;
class QObject;

// What a worker reports, each called on the receiver's thread with the read it belongs to.
struct CRecognitionEvents
{
    std::function<void(uint64_t nRead, const CRecognisedBlock& block)> onBlock;
    std::function<void(uint64_t nRead)> onFinished;
    std::function<void(uint64_t nRead, const QString& strWhy)> onFailed;
};

// A thread of its own with one text engine, kept loaded from one read to the next. It reads one
// picture at a time; a new picture cancels the read in progress. The thread shares the worker
// with its client and owns the engine, so the client goes without waiting: after Leave() the
// thread ends by itself and takes the engine with it.
class CRecognitionWorker
{
public:
    // Starts the thread, which loads the engine for strLanguage (else the locale's language) at
    // once. Events are posted to pReceiver's thread until Leave().
    static std::shared_ptr<CRecognitionWorker> Start(QObject* pReceiver, CRecognitionEvents events,
                                                     const QString& strDataFolder, const QString& strLanguage,
                                                     const QLocale& locale);
    // True while a worker that was told to leave is still in the engine: loading it, or
    // freeing it, neither of which can be stopped part way.
    static bool AnyLeaving();

    CRecognitionWorker(QObject* pReceiver, CRecognitionEvents events);

    // Reads picture as read nRead, with the data of strDataFolder, in strLanguage when it is
    // installed (else the locale's language), after cancelling the read in progress.
    void Read(uint64_t nRead, const QImage& picture, const QString& strDataFolder, const QString& strLanguage,
              const QLocale& locale);
    // Stops the read in progress soon and drops the one waiting.
    void Cancel();
    // Nothing more is posted to the receiver; the thread stops after its current step.
    void Leave();

private:
    struct CRequest
    {
        uint64_t nRead = 0;
        QImage picture;
        QString strDataFolder;
        QString strLanguage; // the user's choice; empty: the locale's
        QLocale locale;
        bool bLoadOnly = false; // the engine loaded ahead of the first read
    };
    // The thread's engine and the data file it holds.
    struct CLoadedEngine;

    void Ask(CRequest request);
    void Run();
    void Carry(CLoadedEngine& engine, const CRequest& request);
    // False with the reason posted when the language's data cannot be loaded.
    bool Load(CLoadedEngine& engine, const CRequest& request);
    // Calls handler on the receiver's thread, unless the receiver has left.
    void Post(std::function<void()> handler);

    CRecognitionEvents m_events;
    std::atomic<bool> m_bCancel{false};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<CRequest> m_request;
    bool m_bLeaving = false;
    QObject* m_pReceiver; // guarded by m_mutex
};
