/*
 * Runs page readings on a worker and passes on the results of the latest one alone. Each start or
 * cancel takes a new read number, and the callbacks given to the worker drop what carries another
 * number or comes once the reading has ended. RecogniseText goes without the worker: it loads an
 * engine of its own and blocks its caller until the text is gathered.
 */
#include "PageRecognition.h"

#include "RecognitionEngine.h"
#include "RecognitionLanguage.h"
#include "RecognitionWorker.h"

#include <QCoreApplication>
#include <QLocale>

CPageRecognition::CPageRecognition(QObject* pParent)
    : QObject(pParent)
    , m_strDataFolder(CRecognitionLanguage::InstalledDataFolder())
{
    qRegisterMetaType<CRecognisedBlock>();
    m_events.onBlock = [this](uint64_t nRead, const CRecognisedBlock& block) {
        if (nRead == m_nRead && m_bRunning)
            emit BlockRecognised(block);
    };
    m_events.onFinished = [this](uint64_t nRead) {
        if (nRead != m_nRead || !m_bRunning)
            return;
        // Cleared before the signal, so that a receiver can call Start() from its slot and the new
        // read stays marked as running.
        m_bRunning = false;
        emit Finished();
    };
    m_events.onFailed = [this](uint64_t nRead, const QString& strWhy) {
        if (nRead != m_nRead || !m_bRunning)
            return;
        m_bRunning = false;
        emit Failed(strWhy);
    };
}

void CPageRecognition::Prepare()
{
    if (!m_pWorker)
        m_pWorker = CRecognitionWorker::Start(this, m_events, m_strDataFolder, m_strLanguage, QLocale());
}

CPageRecognition::~CPageRecognition()
{
    if (m_pWorker)
        m_pWorker->Leave();
}

void CPageRecognition::Start(const QImage& picture)
{
    Prepare();
    ++m_nRead;
    m_bRunning = true;
    // Folder and language go along with each read, so a change made after the worker started still
    // reaches the next one.
    m_pWorker->Read(m_nRead, picture, m_strDataFolder, m_strLanguage, QLocale());
}

void CPageRecognition::Cancel()
{
    // With read 4 under way this makes m_nRead 5, so a late block of 4 no longer matches.
    ++m_nRead;
    m_bRunning = false;
    if (m_pWorker)
        m_pWorker->Cancel();
}

bool CPageRecognition::IsRunning() const
{
    return m_bRunning;
}

void CPageRecognition::SetDataFolder(const QString& strFolder)
{
    m_strDataFolder = strFolder;
}

void CPageRecognition::SetLanguage(const QString& strLanguage)
{
    m_strLanguage = strLanguage;
}

QString RecogniseText(const QImage& picture, QString& strError, const std::atomic<bool>* pbCancel)
{
    strError.clear();
    if (picture.isNull()) {
        strError = QCoreApplication::translate("CPageRecognition", "There is no picture to read.");
        return {};
    }
    const QString strFolder = CRecognitionLanguage::InstalledDataFolder();
    const QString strLanguage = CRecognitionLanguage::Choose(QLocale(), strFolder, strError);
    CRecognitionEngine engine;
    if (strLanguage.isEmpty() || !engine.Load(strFolder, strLanguage, strError))
        return {};

    QString strText;
    static const std::atomic<bool> bNeverCancelled{false};
    const auto result = engine.Read(picture, pbCancel ? *pbCancel : bNeverCancelled, [&strText](CRecognisedBlock&& block) {
        if (!strText.isEmpty())
            strText += QStringLiteral("\n\n");
        for (const CRecognisedWord& word : block.words)
            strText += word.strText + (word.bEndsLine ? QLatin1Char('\n') : QLatin1Char(' '));
        // Takes off the separator after the block's last word: "a b\n" becomes "a b". The engine
        // hands out no empty block, for which this would cut into the blank line just added.
        strText.chop(1);
    }, strError);
    if (result == CRecognitionEngine::Result::Cancelled)
        strError = QCoreApplication::translate("CPageRecognition", "The reading was stopped.");
    // Blocks gathered before a failure or a cancel are dropped, not returned as partial text.
    return result == CRecognitionEngine::Result::Done ? strText : QString();
}
