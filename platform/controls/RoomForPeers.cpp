#include "platform/controls/RoomForPeers.h"

#include <new>
#include <sys/mman.h>

namespace {

// A look costs two system calls, several microseconds on a busy machine: a Laden of a hundred
// thousand tiles looks every sixteen peers, whose few kilobytes each stay far inside the room.
constexpr int kPeersBetweenLooks = 16;
int peersUntilLook = 0;

// Whether the room could be mapped: the kernel weighs the address-space limit as for any mapping.
bool AddressSpaceHasRoom()
{
    void* room = ::mmap(nullptr, kRoomForPeers, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return false;
    ::munmap(room, kRoomForPeers);
    return true;
}

} // namespace

void EnsureRoomForPeer()
{
    if (peersUntilLook > 0) {
        --peersUntilLook;
        return;
    }
    // As operator new does: a new-handler that makes room is asked until there is room, or
    // until it throws or there is none.
    while (!AddressSpaceHasRoom()) {
        const std::new_handler makeRoom = std::get_new_handler();
        if (!makeRoom)
            throw std::bad_alloc();
        makeRoom();
    }
    peersUntilLook = kPeersBetweenLooks - 1;
}
