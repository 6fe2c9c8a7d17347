#include "platform/controls/Button.h"

#include "platform/controls/ChildLayers.h"
#include "platform/controls/PeerOf.h"
#include "platform/core/Text.h"

#include <QEvent>
#include <QPushButton>

#include <string_view>

namespace {

// A button shows only what fits in it: a few characters on a tile, a few hundred on a button
// as wide as a screen. Qt is given at most this many of a caption's characters, for it lays
// out a text of a gigabyte for minutes, in more memory than there is, and then fails.
constexpr std::size_t kMostCharactersShown = 4096;

// The widget that draws a push button, spared two pieces of work per button that grow with the
// number of buttons. Qt's push button answers the polish request that every new widget posts by
// asking its parent to lay out its children anew; our peers stand in no layout, so the request
// asks for nothing, yet posting it walks every event still waiting, one walk per button made
// since the event loop last ran. And a button that appears with its layer needs no repaint of
// its own: the layer's covers it.
class ButtonPeer final : public QPushButton, public KnowsItsControl {
public:
    ButtonPeer(QWidget* parent, TButton* button) : QPushButton(parent), KnowsItsControl(button) {}

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::PolishRequest:
            // Relies on Qt: a push button answers the polish request by its polish and by a layout
            // request to its parent, which a button in no layout does without; checked on 6.4, 6.8,
            // 6.11. Pinned by ButtonPeer.ButtonsShownOnAFormPostTheirParentsNoLayoutRequest.
            ensurePolished();
            return true;
        case QEvent::UpdateLater:
            // Relies on Qt: a widget that appears with its parent asks for its own repaint by a
            // posted UpdateLater event, which the parent's repaint covers; checked on 6.4, 6.8,
            // 6.11. Pinned by
            // ChildLayersTest.HeldBackLayersAppearWhenFullAndReachTheScreenWhenShownOrTheHoldEnds.
            if (ChildLayers::RepaintedWithLayer(this))
                return true;
            break;
        default:
            break;
        }
        return QPushButton::event(e);
    }
};

} // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 75, 25);
}

TButton::~TButton() = default;

void TButton::SetDefault(bool value)
{
    default_ = value;
    UpdateLook();
}

void TButton::SetPressed(bool value)
{
    if (value == pressed_)
        return;
    pressed_ = value;
    UpdateLook();
}

QWidget* TButton::CreatePeerWidget(QWidget* parentWidget)
{
    auto* button = new ButtonPeer(parentWidget, this);
    // The form routes all input; the peer only draws.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

void TButton::UpdatePeer(Change what)
{
    TWinControl::UpdatePeer(what);
    if (what == Change::Caption)
        static_cast<QPushButton*>(Peer())->setText(
            FromWindows1252(std::string_view(Caption()).substr(0, kMostCharactersShown)));
    if (what == Change::Enabled)
        UpdateLook();
}

void TButton::FocusChanged()
{
    UpdateLook();
}

void TButton::UpdateLook()
{
    if (auto* button = static_cast<QPushButton*>(Peer())) {
        // The focused button is drawn as the default one.
        button->setDefault(default_ || Focused());
        button->setDown(pressed_);
    }
}
