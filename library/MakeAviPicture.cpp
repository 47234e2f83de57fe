// Build step: draws the picture every video shows in the library, a strip of film with a
// play mark, and writes it as a JPEG to the path given.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Four thumbnail sizes in each direction: sharp when scaled down, and exactly the
// thumbnail's shape, so that it fills the whole thumbnail.
constexpr int kWidth = 280;
constexpr int kHeight = 208;

QImage DrawFilmStrip()
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(QColor(24, 24, 24));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // Sprocket holes along both edges.
    painter.setBrush(QColor(235, 235, 235));
    constexpr int kHoleWidth = 18;
    constexpr int kHoleHeight = 14;
    constexpr int kHoleStep = 35;
    for (int x = 9; x + kHoleWidth <= kWidth; x += kHoleStep) {
        painter.drawRoundedRect(QRectF(x, 10, kHoleWidth, kHoleHeight), 3, 3);
        painter.drawRoundedRect(QRectF(x, kHeight - 10 - kHoleHeight, kHoleWidth, kHoleHeight), 3, 3);
    }

    // Two frames of the film, light blue, between the rows of holes.
    painter.setBrush(QColor(90, 160, 230));
    const int frameTop = 36;
    const int frameHeight = kHeight - 2 * frameTop;
    painter.drawRect(QRectF(12, frameTop, kWidth / 2 - 18, frameHeight));
    painter.drawRect(QRectF(kWidth / 2 + 6, frameTop, kWidth / 2 - 18, frameHeight));

    // A large play mark across both frames, white with a dark outline, so that it reads
    // as "video" even in the small thumbnail.
    QPainterPath play;
    const QPointF centre(kWidth / 2.0, kHeight / 2.0);
    play.moveTo(centre + QPointF(-40, -52));
    play.lineTo(centre + QPointF(58, 0));
    play.lineTo(centre + QPointF(-40, 52));
    play.closeSubpath();
    painter.setPen(QPen(QColor(24, 24, 24), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(play);
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    if (!DrawFilmStrip().save(QString::fromLocal8Bit(argv[1]), "JPEG", 95)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
