// Starts as the program does, with its main window, loads the game in the current folder as
// "Laden" would, says "geladen" on stdout, and saves it as "Speichern" would the moment a file
// named "speichern" appears in the folder. For a display lost while a save is under way, on a
// display the tests cannot click on: the test watches for the save's files before it asks.

#include "app/Lettrino1.h"
#include "platform/application/Application.h"
#include "platform/application/Startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    return RunApplication(argc, argv, [] {
        Application->Initialize();
        Application->CreateForm(Lettrino1);
        QTimer::singleShot(300, [] {
            Lettrino1->BLadenClick(nullptr);
            std::puts("geladen");
            std::fflush(stdout);
            auto* asked = new QTimer(QCoreApplication::instance());
            QObject::connect(asked, &QTimer::timeout, [asked] {
                if (!QFile::exists(QStringLiteral("speichern")))
                    return;
                asked->stop();
                QFile::remove(QStringLiteral("speichern"));
                Lettrino1->BSpeichernClick(nullptr);
            });
            asked->start(10);
        });
    });
}
