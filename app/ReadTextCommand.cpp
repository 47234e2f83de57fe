/*
 * Prints the text recognised in one picture file on standard output; a refusal goes to standard
 * error and returns 1. The file is opened, decoded within bounds and then read under a time limit,
 * and the first step that fails ends the run. Recognition stays on the calling thread, while a
 * helper thread keeps the time and shares an atomic cancel flag with it.
 */
#include "ReadTextCommand.h"

#include "BoundedPictureDecode.h"
#include "JpegWorkEstimate.h"
#include "PageRecognition.h"
#include "RegularFile.h"
#include "ThumbnailPainter.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

QString Translate(const char* pszText)
{
    return QCoreApplication::translate("Talwick", pszText);
}

int Refuse(const QString& strMessage)
{
    std::fprintf(stderr, "%s\n", qPrintable(strMessage));
    return 1;
}

QSize RecognitionSize(QSize pictureSize)
{
    // Multiplied as double, since the product of two large int sides could overflow.
    const double dPixels = static_cast<double>(pictureSize.width()) * pictureSize.height();
    if (dPixels <= kMaxRecognitionPixels)
        return pictureSize;
    // The area shrinks with the square of the scale, hence the root: four times the limit gives
    // 0.5, half of each side. A very thin picture keeps at least one pixel a side.
    const double dScale = std::sqrt(kMaxRecognitionPixels / dPixels);
    return QSize(std::max(1, static_cast<int>(pictureSize.width() * dScale)),
                 std::max(1, static_cast<int>(pictureSize.height() * dScale)));
}

QString RefusalReason(const SBoundedPicture& picture)
{
    switch (picture.refusal) {
    case EPictureRefusal::TooManyScans:
        return Translate("it is a JPEG of more than %1 scans").arg(kMaxJpegScans);
    case EPictureRefusal::TooMuchMemory:
        return Translate("decoding it would take more than %1 MB").arg(kMaxJpegCoefficientBytes / (1024 * 1024));
    case EPictureRefusal::TooManyPixels:
        return Translate("it has more than %1 pixels").arg(kMaxThumbnailSourcePixels);
    case EPictureRefusal::Unreadable:
    case EPictureRefusal::None:
        break;
    }
    // Missing data is named ahead of the decoder's own message.
    if (picture.bCutShort)
        return Translate("its data ends before the end of the picture");
    return picture.strError.isEmpty() ? Translate("it cannot be decoded") : picture.strError;
}

// Gives up a reading once its time is over: sets the cancel flag the engine looks at between
// its steps. The caller's thread reads; this one only waits.
class CReadingDeadline
{
public:
    explicit CReadingDeadline(std::chrono::seconds limit)
        : m_thread([this, limit] {
            std::unique_lock lock(m_mutex);
            // The predicate covers a reading that ends before this wait begins, and spurious
            // wake-ups; it is false here only when the limit ran out first.
            if (!m_finished.wait_for(lock, limit, [this] { return m_bDone; }))
                m_bPassed = true;
        })
    {
    }
    ~CReadingDeadline()
    {
        {
            // Set under the mutex, so the change cannot fall between the waiter's test and its
            // sleep; a missed notification would hold the join for the whole limit.
            const std::lock_guard lock(m_mutex);
            m_bDone = true;
        }
        m_finished.notify_one();
        m_thread.join();
    }
    const std::atomic<bool>& Passed() const { return m_bPassed; }

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_bDone = false;
    std::atomic<bool> m_bPassed = false;
    std::thread m_thread;   // last: it starts once the rest is made
};

} // namespace

int PrintTextOfPictureFile(const QString& strFile, int nSeconds)
{
    const auto cannotRead = [&strFile](const QString& strReason) {
        return Refuse(Translate("Cannot read the picture %1: %2").arg(strFile, strReason));
    };
    QFile file;
    struct stat info;
    if (!OpenRegularFile(QFile::encodeName(strFile).toStdString(), file, info)) {
        // Copied at once, before another call can overwrite errno.
        const int error = errno;
        return cannotRead(error == EINVAL ? Translate("it is not a regular file")
                                          : QString::fromLocal8Bit(std::strerror(error)));
    }
    const SBoundedPicture picture = DecodeBoundedPicture(file, RecognitionSize);
    // A cut-short picture is refused even if part of it was decoded.
    if (picture.image.isNull() || picture.bCutShort)
        return cannotRead(RefusalReason(picture));

    QString strError;
    QString strText;
    bool bTooLong = false;
    {
        const CReadingDeadline deadline{std::chrono::seconds(nSeconds)};
        strText = RecogniseText(picture.image, strError, &deadline.Passed());
        // Read while the deadline still exists; the closing brace then wakes and joins its thread.
        bTooLong = deadline.Passed();
    }
    // Tested before strError, so a reading that ran out of time is reported as that, whatever
    // error it left.
    if (bTooLong)
        return Refuse(Translate("Cannot recognise the text of %1: the reading took longer than %2 seconds and was given up")
                          .arg(strFile)
                          .arg(nSeconds));
    if (!strError.isEmpty())
        return Refuse(Translate("Cannot recognise the text of %1: %2").arg(strFile, strError));
    // A picture without text prints nothing and still counts as success.
    if (!strText.isEmpty())
        std::printf("%s\n", strText.toLocal8Bit().constData());
    return 0;
}
