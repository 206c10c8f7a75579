// Build tool: draws the program's icon (32 by 32 pixels) in the other sizes
// that desktops ask for, into OUTPUT/<size>x<size>/apps/wertyk.png, as the
// hicolor icon theme lays them out. Whole multiples are scaled pixel by
// pixel, so the drawing stays sharp; other sizes are scaled smoothly.
//
// Usage: icon_sizes INPUT OUTPUT SIZE...
#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT SIZE...\n", argv[0]);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "icon_sizes: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "icon_sizes: not a size: %s\n", argv[i]);
            return 2;
        }
        const Qt::TransformationMode mode =
            size % icon.width() == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
        const QImage scaled = icon.convertToFormat(QImage::Format_ARGB32).scaled(size, size, Qt::KeepAspectRatio, mode);
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!QDir().mkpath(folder) || !scaled.save(folder + QStringLiteral("/wertyk.png"))) {
            std::fprintf(stderr, "icon_sizes: cannot write %s/wertyk.png\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
