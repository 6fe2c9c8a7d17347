// Starts like the program, with a main window whose building fails, and prints the text of the
// box that start-up then shows before closing it with its button; with --damaged-picture the
// window builds, but a picture on it cannot be decoded. With --exit-while-running it starts a
// plain window instead and ends through exit() while the window stands; with --design-fonts it
// prints the family each of the design's font names resolves to as the forms are built, then
// ends so.

#include "platform/application/Application.h"
#include "platform/application/Startup.h"
#include "platform/controls/Image.h"
#include "platform/core/Exceptions.h"
#include "platform/forms/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class TBrokenForm : public TForm {
public:
    explicit TBrokenForm(TComponent* owner) : TForm(owner)
    {
        // The reference holds the form while it is being built.
        std::printf("reference set while building: %s\n", Broken == this ? "yes" : "no");
        throw EInvalidGraphic("JPEG-Fehler: kaputtes Bild");
    }
    static TBrokenForm* Broken;
};

TBrokenForm* TBrokenForm::Broken = nullptr;

} // namespace

int main(int argc, char** argv)
{
    // Ends through exit() while the main window stands, as Qt does when the display goes away.
    if (argc > 1 && std::string(argv[1]) == "--exit-while-running") {
        return RunApplication(argc, argv, [] {
            QTimer::singleShot(0, [] { std::exit(0); });
            Application->Initialize();
            TForm* form = nullptr;
            Application->CreateForm(form);
        });
    }
    if (argc > 1 && std::string(argv[1]) == "--design-fonts") {
        return RunApplication(argc, argv, [] {
            for (const char* name : {"MS Sans Serif", "Verdana"})
                std::printf("%s: %s\n", name, QFontInfo(QFont(QString::fromLatin1(name))).family().toUtf8().constData());
            std::fflush(stdout);
            QTimer::singleShot(0, [] { std::exit(0); });
            Application->Initialize();
            TForm* form = nullptr;
            Application->CreateForm(form);
        });
    }
    const bool damagedPicture = argc > 1 && std::string(argv[1]) == "--damaged-picture";
    return RunApplication(argc, argv, [damagedPicture] {
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                std::printf("no box\n");
                QCoreApplication::exit(3);
                return;
            }
            std::printf("caption: %s\nicon: %d\ntext: %s\n", box->windowTitle().toUtf8().constData(),
                static_cast<int>(box->icon()), box->text().toUtf8().constData());
            std::fflush(stdout);
            box->buttons().first()->click();
        });
        Application->Initialize();
        if (damagedPicture) {
            TForm* form = nullptr;
            Application->CreateForm(form);
            auto* picture = new TImage(form);
            picture->SetParent(form);
            picture->LoadJpeg(QByteArray("\xFF\xD8\xFF\xE0 kaputt", 12));
            return;
        }
        Application->CreateForm(TBrokenForm::Broken);
    });
}
