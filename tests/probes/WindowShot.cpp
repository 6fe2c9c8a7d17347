// What an X window shows, in its device pixels, for the scripts that check the real program:
//   window_shot grab <window id> <file.png>     writes the window's pixels as a PNG
//   window_shot compare <scaled.png> <one.png>  prints how far the first, scaled smoothly down to
//                                               the second's size, is from it: the mean
//                                               difference per channel, 0 to 255
// It runs with Qt's scaling off: the pixels are the server's, whatever the screen's scale.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    if (argc == 4 && std::string_view(argv[1]) == "compare") {
        const QImage scaled(QString::fromLocal8Bit(argv[2]));
        const QImage one = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB32);
        if (scaled.isNull() || one.isNull())
            return 2;
        const QImage down = scaled.convertToFormat(QImage::Format_RGB32)
                                .scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double sum = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) {
                const QRgb p = down.pixel(x, y), q = one.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        std::printf("%.2f\n", sum / (3.0 * one.width() * one.height()));
        return 0;
    }
    if (argc != 4 || std::string_view(argv[1]) != "grab") {
        std::fprintf(stderr, "usage: window_shot grab <window id> <file.png> | compare <scaled.png> <one.png>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const auto window = static_cast<WId>(std::strtoull(argv[2], nullptr, 0));
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window);
    return !shot.isNull() && shot.toImage().save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
