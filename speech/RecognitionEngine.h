#pragma once

#include "RecognisedText.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QImage;
namespace tesseract
{
class TessBaseAPI;
}

// One text engine with its language loaded, used by one thread at a time. It reads a picture
// block by block in reading order, so that the first block is out while the rest is read.
class CRecognitionEngine
{
public:
    enum class Result
    {
        Done,      // every block handed out (maybe none)
        Cancelled, // stopped because the cancel flag was set
        Failed,    // strError says why
    };
    using BlockSink = std::function<void(CRecognisedBlock&&)>;

    CRecognitionEngine();
    ~CRecognitionEngine();
    CRecognitionEngine(const CRecognitionEngine&) = delete;
    CRecognitionEngine& operator=(const CRecognitionEngine&) = delete;

    // Loads the language's data from strDataFolder; false with strError saying what and where.
    bool Load(const QString& strDataFolder, const QString& strLanguage, QString& strError);
    bool IsLoaded() const { return m_bLoaded; }

    // Reads picture and hands every block that holds words to onBlock, first block first; the
    // words' boxes are in picture's pixels. Stops soon after bCancel is set.
    Result Read(const QImage& picture, const std::atomic<bool>& bCancel, const BlockSink& onBlock, QString& strError);

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_pApi;
    bool m_bLoaded = false;
};
