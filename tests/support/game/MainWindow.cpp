/*
 * Builds and tears down the main form through the global Lettrino1, and sets up a drag on it
 * without a press. The drag helpers dereference that global, so a ShownMainWindow must be alive
 * when they are called.
 */
#include "support/game/MainWindow.h"

#include "app/Lettrino1.h"
#include "platform/application/Application.h"
#include "tiles/Spielstein.h"

#include <QTest>
#include <QWidget>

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

void StartDragAtGrabPoint()
{
    Lettrino1->Ziehen = true;
    Lettrino1->XStart = 15;
    Lettrino1->YStart = 15;
}

void EndDrag() { Lettrino1->Ziehen = false; }

QMouseEvent DragMoveEvent(const TSpielstein& tile, int d)
{
    // The 15 matches XStart and YStart above: for a tile at (30, 30) and d = 10 the pointer is at
    // (55, 55).
    const QPointF at(tile.Left() + 15 + d, tile.Top() + 15 + d);
    return QMouseEvent(QEvent::MouseMove, at, Lettrino1->Peer()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
}

std::vector<TSpielstein*> TilesOf(const TComponent& owner)
{
    std::vector<TSpielstein*> tiles;
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (auto* tile = dynamic_cast<TSpielstein*>(owner.Components(i)))
            tiles.push_back(tile);
    return tiles;
}
