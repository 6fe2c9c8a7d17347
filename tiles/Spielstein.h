#pragma once
// A letter tile: a push button that adds nothing but its class. The commands tell tiles from
// the window's other controls by this class alone.

#include "platform/controls/Button.h"

class TSpielstein : public TButton {
public:
    explicit TSpielstein(TComponent* AOwner) : TButton(AOwner) {}
    std::string ClassName() const override { return "TSpielstein"; }
};

// True for a tile, or for a component of a class derived from it.
inline bool IsTile(const TComponent* component)
{
    return dynamic_cast<const TSpielstein*>(component) != nullptr;
}
