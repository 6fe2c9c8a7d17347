/*
 * Ties a peer widget to its control, through the KnowsItsControl base or else a dynamic property.
 */
#include "platform/controls/PeerOf.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* ControlProperty = "_lettrino_control";

} // namespace

void MarkPeerOf(QWidget* peer, TWinControl* control)
{
    if (!dynamic_cast<const KnowsItsControl*>(peer))
        peer->setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(control)));
}

TWinControl* ControlOfPeer(const QObject* peer)
{
    if (!peer)
        return nullptr;
    if (const auto* knowing = dynamic_cast<const KnowsItsControl*>(peer))
        return knowing->Control();
    // An object never marked yields an invalid QVariant, whose value here is a null pointer.
    return static_cast<TWinControl*>(peer->property(ControlProperty).value<void*>());
}
