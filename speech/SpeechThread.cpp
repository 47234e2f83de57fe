/*
 * Creates the speech thread on first use and registers its shutdown with the application object.
 */
#include "SpeechThread.h"

#include "SpeechSynthesizer.h"

#include <QCoreApplication>

namespace {
CSpeechThread* g_pSpeechThread = nullptr;
}

CSpeechThread& CSpeechThread::Instance()
{
    if (g_pSpeechThread == nullptr) {
        g_pSpeechThread = new CSpeechThread;
        g_pSpeechThread->setObjectName(QStringLiteral("talwick-speech"));
        g_pSpeechThread->start();
        qAddPostRoutine(&CSpeechThread::Stop);
    }
    return *g_pSpeechThread;
}

void CSpeechThread::run()
{
    exec();
    CSpeechSynthesizer::ReleaseEngine();
}

void CSpeechThread::Stop()
{
    // Ends exec(), after which run() releases eSpeak; wait() lets that finish before the thread
    // object is deleted.
    g_pSpeechThread->quit();
    g_pSpeechThread->wait();
    delete g_pSpeechThread;
    g_pSpeechThread = nullptr;
}
