// The floors of the start-up benchmark: a bare Qt window of the game's client size with one
// push button, shown and left to run. Built with MEASURE_BEFORE_SHOW, it first measures a "0"
// of the game's window font, as the game's forms must before their window is shown; a bare
// window does that font work only when it first paints, after it is mapped.

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Lettrino"));
    window.setFixedSize(658, 394);
#ifdef MEASURE_BEFORE_SHOW
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    window.setFont(font);
    if (QFontMetrics(font).height() <= 0)
        return 1;
#endif
    QPushButton button(QStringLiteral("Ende"), &window);
    button.setGeometry(510, 360, 75, 25);
    window.show();
    return application.exec();
}
