#pragma once
// Where a tile stands, in a few German words for a screen reader: the board's square under its
// centre ("Feld H4": columns A to O from the left, rows 1 to 7 from the top), else the part of
// the window under its centre, or how far it has left the window.

#include <QPoint>
#include <QSize>

#include <string>

class TControl;

// Where the pictures that places are named by stand in the client area, and its size.
struct BoardLayout {
    QPoint board;
    QPoint banner;
    QSize client;
};

// The tile's place, in Windows-1252 as every text of ours is.
std::string PlaceOnBoard(const TControl& tile, const BoardLayout& layout);
