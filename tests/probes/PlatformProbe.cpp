// Which platform a bare Qt application takes in the environment it is started in, for the script
// that checks the program takes the same: Qt's name of it on stdout, or Qt's own end where it
// takes none.

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    const QGuiApplication application(argc, argv);
    std::printf("%s\n", qPrintable(QGuiApplication::platformName()));
    return 0;
}
