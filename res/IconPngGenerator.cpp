// Draws the program's icon as PNG files of the sizes given, for desktops that do not read
// the scalable icon. Run at build time:
//   IconPngGenerator <icon.svg> <output folder> <size>...
// writes <output folder>/<size>x<size>/apps/talwick.png for every size.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <icon.svg> <output folder> <size>...\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int nSide = std::atoi(argv[i]);
        if (nSide <= 0) {
            std::fprintf(stderr, "%s: not a size: %s\n", argv[0], argv[i]);
            return 2;
        }
        QImage image(nSide, nSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(nSide);
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/talwick.png"))) {
            std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
