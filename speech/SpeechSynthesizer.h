#pragma once

#include "SpeechRequest.h"

#include <QObject>

#include <atomic>
#include <memory>

// Synthesises requests with eSpeak NG into memory. Lives on the speech thread (CSpeechThread);
// its reader talks to it through queued signals. Each request carries a ticket: a synthesis
// whose ticket is no longer the one wanted stops at its next block of samples, so that a
// stopped or redirected reader never waits for speech nobody will hear.
class CSpeechSynthesizer : public QObject
{
    Q_OBJECT

public:
    explicit CSpeechSynthesizer(std::shared_ptr<const std::atomic<quint64>> pWantedTicket);

    // eSpeak's output rate once it is started (on the speech thread); 0 before.
    static int GetSampleRate();
    // Ends eSpeak on the speech thread as it finishes.
    static void ReleaseEngine();

public slots:
    void Synthesise(quint64 nTicket, const CSpeechRequest& request);

signals:
    void Synthesised(quint64 nTicket, const CSpeechAudio& audio);
    void Failed(quint64 nTicket, const QString& strWhy);

private:
    bool StartEngine(QString* pWhy);

    std::shared_ptr<const std::atomic<quint64>> m_pWantedTicket;
};
