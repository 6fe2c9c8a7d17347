// Lettrino: letter tiles to deal, drag about, save and load.

#include "app/Lettrino1.h"
#include "platform/application/Application.h"
#include "platform/application/Startup.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // The menu entry, the icon and the running window share one name, so that a launcher
    // groups the window with its entry: X11 sees it as the window's class, Wayland as its id.
    QCoreApplication::setApplicationName(QStringLiteral(LETTRINO_APP_ID));
    QGuiApplication::setDesktopFileName(QStringLiteral(LETTRINO_APP_ID));
    return RunApplication(argc, argv, [] {
        Application->Initialize();
        Application->CreateForm(Lettrino1);
    });
}
