/*
 * Creates the main form through the global Lettrino1 and shows it, then deletes it and clears the
 * global again, so only one ShownMainWindow may exist at a time.
 */
#include "support/MainWindow.h"

#include "app/Lettrino1.h"
#include "platform/application/Application.h"
#include "tiles/Spielstein.h"

#include <QTest>

ShownMainWindow::ShownMainWindow()
{
    Application->CreateForm(Lettrino1);
    Lettrino1->Show();
    exposed_ = QTest::qWaitForWindowExposed(Lettrino1->Peer());
}

ShownMainWindow::~ShownMainWindow()
{
    delete Lettrino1;
    Lettrino1 = nullptr;
}

std::vector<TSpielstein*> TilesOf(const TComponent& owner)
{
    std::vector<TSpielstein*> tiles;
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (auto* tile = dynamic_cast<TSpielstein*>(owner.Components(i)))
            tiles.push_back(tile);
    return tiles;
}
