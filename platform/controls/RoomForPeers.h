#pragma once
// Qt does not survive an allocation that fails inside it: a widget whose construction fails
// half-way stays among its parent's children, freed, and the next walk over them (a polish, a
// show, an accessibility query) reads freed memory. So no peer is made without room in the
// address space to spare, for it and for all that Qt does until the next check; where there is
// none, the peer is not made and the failure is ours, where our own code can take it back.

#include <cstddef>

// The room that must remain: far more than a peer or a round of event handling takes.
inline constexpr std::size_t kRoomForPeers = std::size_t{16} << 20;

// Fails as an allocation does where the address space has less than kRoomForPeers left: the
// new-handler runs (the application gives back its reserve there) and std::bad_alloc is thrown.
// The room is looked at for every sixteenth peer, and again each time after a failure.
void EnsureRoomForPeer();
