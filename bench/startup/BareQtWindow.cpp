// The floor of the start-up benchmark: a bare Qt window of the game's client size with one
// push button, shown and left to run.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Lettrino"));
    window.setFixedSize(658, 394);
    QPushButton button(QStringLiteral("Ende"), &window);
    button.setGeometry(510, 360, 75, 25);
    window.show();
    return application.exec();
}
