/*
 * Builds the game's window in code and routes its button clicks, mouse drags and key moves to the
 * functions that deal, move, save and load tiles. The constructor makes the pictures and buttons
 * at fixed design coordinates, then scales the result to the screen. Tiles arrive later through
 * DealRow or LoadTiles, which are given a callback that binds the drag handlers to a tile. A press
 * stores the grab point, moves read it while the drag flag is on, and a release clears the flag.
 */
#include "app/Lettrino1.h"

#include "assets/Assets.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/controls/Bmp.h"
#include "platform/forms/ScreenScaling.h"
#include "savegame/SaveGame.h"
#include "tiles/Deal.h"
#include "tiles/Drag.h"
#include "tiles/KeyMove.h"
#include "tiles/Spielstein.h"
#include "tiles/Tiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

TLettrino1* Lettrino1 = nullptr;

namespace {

// A relative name: each command finds the file in the directory current when it runs.
constexpr const char* kSaveFileName = "Lettrino.dat";

// One row holds all that BuildDesign needs to make a button, including pointers to the window's
// field and click handler. A new button therefore needs a field, a handler and a row, but no
// further code in the loop. Positions and sizes are in pixels before scaling.
struct ButtonDesign {
    TButton* TLettrino1::*field;
    const char* name;
    int left, top, width, height;
    const char* caption;
    TCursor cursor;
    int tabOrder;
    void (TLettrino1::*onClick)(TObject*);
};

// The buttons in design order.
constexpr ButtonDesign kButtons[] = {
    {&TLettrino1::Bclose, "Bclose", 510, 360, 75, 25, "Ende", crCross, 0, &TLettrino1::BcloseClick},
    {&TLettrino1::BStart, "BStart", 112, 360, 75, 25, "Neues Spiel", crHandPoint, 1, &TLettrino1::BStartClick},
    {&TLettrino1::BSpeichern, "BSpeichern", 350, 360, 75, 25, "Speichern", crHandPoint, 2, &TLettrino1::BSpeichernClick},
    {&TLettrino1::BLaden, "BLaden", 430, 360, 75, 25, "Laden", crHandPoint, 3, &TLettrino1::BLadenClick},
    {&TLettrino1::BBuchstaben, "BBuchstaben", 192, 360, 113, 25, "Neue Buchstaben", crHandPoint, 4, &TLettrino1::BBuchstabenClick},
};

// A tile tells assistive technology where it stands; nothing else has more to say than its name.
std::string DescribeForScreenReader(const TWinControl& control)
{
    // The cast yields null for a control without a parent or on another kind of window, and the
    // description is then empty.
    const auto* window = dynamic_cast<const TLettrino1*>(control.Parent());
    return window && IsTile(&control) ? PlaceOnBoard(control, window->Board()) : std::string();
}

} // namespace

TLettrino1::TLettrino1(TComponent* AOwner) : TForm(AOwner)
{
    // The controls must exist before the form is scaled, and Board() dereferences two of the
    // pictures made here.
    BuildDesign();
    ScaleFormToScreen(*this);
    Keys().OnMoveKey = [this](TWinControl* s, TArrowKey k, bool onePixel) { return SpielsteinMoveKey(s, k, onePixel); };
    SetAccessibleDescriber(&DescribeForScreenReader);
}

BoardLayout TLettrino1::Board() const
{
    // Read afresh at each call, so the layout follows scaling; before it, the corners are (32, 72)
    // and (27, 0) and the client area is 658 by 394.
    return {{IMGSpielfeld->Left(), IMGSpielfeld->Top()}, {IMGlettrino->Left(), IMGlettrino->Top()}, {ClientWidth(), ClientHeight()}};
}

void TLettrino1::BuildDesign()
{
    SetName("Lettrino1");
    SetCaption("Lettrino");
    SetBorderStyle(TFormBorderStyle::bsToolWindow);
    SetPosition(TPosition::poDesigned);
    // Passing the current width and height back changes only the position; the client size set
    // next determines the window's size.
    SetBounds(136, 148, Width(), Height());
    SetClientWidth(658);
    SetClientHeight(394);
    SetColor(clMenu);
    Font().SetName("MS Sans Serif");
    // A negative height counts the characters without their internal leading: 8 points at 96
    // pixels per inch is 10.67, rounded to 11.
    Font().SetHeight(-11);
    Font().SetCharset(DEFAULT_CHARSET);
    Font().SetColor(clWindowText);
    Font().SetStyle(0);
    QIcon icon(QPixmap::fromImage(DecodeBmp(ProgramIcon())));
    // A window manager on a scaled screen asks for the icon at one and a half or twice its size.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->devicePixelRatio() > 1) {
        icon.addPixmap(QPixmap::fromImage(DecodeBmp(ProgramIcon1_5x())));
        icon.addPixmap(QPixmap::fromImage(DecodeBmp(ProgramIcon2x())));
    }
    SetIcon(icon);
    SetPixelsPerInch(96);
    SetTextHeight(13);

    auto picture = [this](const char* name, int left, int top, int width, int height, const QByteArray& jpeg,
                       const QByteArray& jpeg2x) {
        auto* image = new TImage(this);
        image->SetName(name);
        image->SetBounds(left, top, width, height);
        image->SetParent(this);
        image->LoadJpeg(jpeg, jpeg2x);
        return image;
    };
    // The background comes first so that the title and board, made after it, lie above it.
    IMGhg = picture("IMGhg", 0, 0, 658, 394, BackgroundPicture(), BackgroundPicture2x());
    IMGhg->SetAlign(TAlign::alClient);
    IMGhg->SetTransparent(true);
    IMGlettrino = picture("IMGlettrino", 27, 0, 606, 64, TitleBanner(), TitleBanner2x());
    IMGSpielfeld = picture("IMGSpielfeld", 32, 72, 598, 319, BoardPicture(), BoardPicture2x());

    for (const ButtonDesign& design : kButtons) {
        auto* button = new TButton(this);
        this->*design.field = button;
        button->SetName(design.name);
        button->SetBounds(design.left, design.top, design.width, design.height);
        button->SetParent(this);
        button->SetCaption(design.caption);
        button->SetCursor(design.cursor);
        // The rows run from 0 to 4, so each number equals the count of buttons made before; "Ende"
        // comes first in the tab order although it stands furthest right.
        button->SetTabOrder(design.tabOrder);
        TFont& font = button->Font();
        font.SetName("Verdana");
        font.SetHeight(-11);
        font.SetCharset(ANSI_CHARSET);
        font.SetColor(clWindowText);
        font.SetStyle(0);
        button->SetParentFont(false);
        // The handler is copied into the lambda, so a later click does not depend on the loop's
        // variable.
        button->OnClick = [this, handler = design.onClick](TObject* sender) { (this->*handler)(sender); };
    }
}

void TLettrino1::BStartClick(TObject*)
{
    // Removal must come first, or it would take the newly dealt row away too.
    RemoveAllTiles(*this);
    DealRow(*this, [this](TSpielstein& tile) { BindTileHandlers(tile); });
}

void TLettrino1::BBuchstabenClick(TObject*)
{
    // Nothing is removed here, so rows add up: a new game followed by one click leaves forty
    // tiles.
    DealRow(*this, [this](TSpielstein& tile) { BindTileHandlers(tile); });
}

void TLettrino1::BSpeichernClick(TObject*)
{
    SaveTiles(*this, kSaveFileName);
}

void TLettrino1::BLadenClick(TObject*)
{
    LoadTiles(*this, kSaveFileName, [this](TSpielstein& tile) { BindTileHandlers(tile); });
}

void TLettrino1::BcloseClick(TObject*)
{
    Close();
}

// The drag state: on from a press on any tile until a release reaches any tile.
void TLettrino1::SpielsteinMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    // The mouse button is not looked at, so any of them starts a drag.
    Ziehen = true;
    XStart = X;
    YStart = Y;
}

void TLettrino1::SpielsteinMouseMove(TObject* Sender, TShiftState, int X, int Y)
{
    if (!Ziehen)
        return;
    // The tile that moves is the event's sender, since the drag state does not record which tile
    // was pressed.
    if (auto* tile = dynamic_cast<TSpielstein*>(Sender))
        ChangeDescribed(*tile, [&] { FollowPointer(*tile, X, Y, XStart, YStart); });
}

bool TLettrino1::SpielsteinMoveKey(TWinControl* Sender, TArrowKey Key, bool OnePixel)
{
    auto* tile = dynamic_cast<TSpielstein*>(Sender);
    if (!tile)
        return false;
    // The result is true even if the tile ends where it was, so the key never goes on to walk the
    // focus from a tile.
    ChangeAnnounced(*tile, [&] { MoveByKey(*tile, Key, OnePixel, ClientWidth(), ClientHeight()); });
    return true;
}

void TLettrino1::SpielsteinMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    Ziehen = false;
}

// The lambdas hold this window's address, so it must outlive their use. Binding a tile twice
// replaces its handlers and does not stack them.
void TLettrino1::BindTileHandlers(TSpielstein& tile)
{
    tile.OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { SpielsteinMouseDown(s, b, sh, x, y); };
    tile.OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { SpielsteinMouseUp(s, b, sh, x, y); };
    tile.OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { SpielsteinMouseMove(s, sh, x, y); };
}
