#pragma once
// The main window: three pictures, five command buttons, the tiles it deals or loads, and the
// drag state that its mouse handlers share. Each handler is a few lines that call on tiles/
// for dealing, removing and dragging, and on savegame/ for saving and loading.

#include "platform/controls/Button.h"
#include "platform/controls/Image.h"
#include "platform/forms/Form.h"
#include "tiles/Place.h"

#include <cstdint>

class TSpielstein;

class TLettrino1 : public TForm {
public:
    explicit TLettrino1(TComponent* AOwner);

    std::string ClassName() const override { return "TLettrino1"; }

    TButton* BStart = nullptr;
    TButton* BBuchstaben = nullptr;
    TButton* BSpeichern = nullptr;
    TButton* BLaden = nullptr;
    TButton* Bclose = nullptr;
    TImage* IMGlettrino = nullptr;
    TImage* IMGSpielfeld = nullptr;
    TImage* IMGhg = nullptr;

    // The drag state: on from a press on any tile until a release reaches any tile, with the
    // grab point within the tile at the latest press.
    bool Ziehen = false;
    std::int32_t XStart = 0;
    std::int32_t YStart = 0;

    void BStartClick(TObject* Sender);
    void BcloseClick(TObject* Sender);
    void SpielsteinMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SpielsteinMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SpielsteinMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void BSpeichernClick(TObject* Sender);
    void BLadenClick(TObject* Sender);
    void BBuchstabenClick(TObject* Sender);
    // Ctrl+arrow or Ctrl+Shift+arrow on the focused control: a tile moves by its size or a
    // pixel and its new place is announced. Returns false for any other control, which then
    // walks the focus as the plain arrow does.
    bool SpielsteinMoveKey(TWinControl* Sender, TArrowKey Key, bool OnePixel);

    // Where the pictures that a tile's place is named by stand.
    BoardLayout Board() const;

    // Sets a new tile's three mouse events to the drag handlers above: for every tile that is
    // dealt or loaded, and for tiles read onto the window by anyone else as "Laden" reads them.
    void BindTileHandlers(TSpielstein& tile);

private:
    void BuildDesign();
};

extern TLettrino1* Lettrino1;
