// Lettrino: letter tiles to deal, drag about, save and load.

#include "app/Lettrino1.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    return RunApplication(argc, argv, [] {
        Application->Initialize();
        Application->CreateForm(Lettrino1);
    });
}
