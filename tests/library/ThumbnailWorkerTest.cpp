#include "ThumbnailWorker.h"

#include "ThumbnailPainter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <utility>
#include <vector>

// The thumbnails are drawn on several threads, large pictures beside small ones, yet each comes
// back to its own item and all of them in the order asked.
TEST(ThumbnailWorker, ThumbnailsDrawnInParallelArriveInTheOrderAsked)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    constexpr int kFiles = 24;
    std::vector<SThumbnailRequest> requests;
    std::vector<QColor> colours;
    for (int k = 0; k < kFiles; ++k) {
        // Every third picture is large and slow to decode: the small ones after it finish first.
        const int nSide = k % 3 == 0 ? 1600 : 40;
        QImage picture(nSide, nSide, QImage::Format_RGB32);
        const QColor colour = QColor::fromHsv(k * 360 / kFiles, 255, 255);
        picture.fill(colour);
        const QString path = folder.path() + QString("/p%1.png").arg(k);
        ASSERT_TRUE(picture.save(path));
        // Items numbered backwards: each thumbnail must reach its own item, not the k-th.
        requests.push_back({kFiles - 1 - k, QFile::encodeName(path).toStdString(), true});
        colours.push_back(colour);
    }
    const std::vector<SThumbnailRequest> asked = requests;

    CThumbnailWorker worker;
    std::vector<std::pair<int, QImage>> drawn;
    QObject::connect(&worker, &CThumbnailWorker::ThumbnailDrawn, &worker,
                     [&drawn](quint64 nListing, int nItem, const QImage& thumbnail) {
                         EXPECT_EQ(nListing, 7u);
                         drawn.emplace_back(nItem, thumbnail);
                     }, Qt::QueuedConnection);
    worker.Request(7, std::move(requests));
    const QDeadlineTimer deadline(20000);
    QTimer ticker;
    ticker.start(50);
    while (drawn.size() < asked.size() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);

    ASSERT_EQ(drawn.size(), asked.size());
    for (int k = 0; k < kFiles; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(drawn[k].first, asked[k].nItem);
        const QColor shown = drawn[k].second.pixelColor(35, 26);
        EXPECT_LE(std::abs(shown.red() - colours[k].red()) + std::abs(shown.green() - colours[k].green())
                      + std::abs(shown.blue() - colours[k].blue()), 6)
            << shown.name().toStdString() << " for " << colours[k].name().toStdString();
    }
}
