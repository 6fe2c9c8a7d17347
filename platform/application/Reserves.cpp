#include "platform/application/Reserves.h"

#include <cstddef>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Address space given back when an allocation fails: enough for the failure box to be made and
// painted under an address-space limit.
constexpr std::size_t kReserveBytes = std::size_t{32} << 20;

void* addressSpace = nullptr;
constexpr int kReserveDescriptors = 8;
int reserveDescriptors[kReserveDescriptors] = {-1, -1, -1, -1, -1, -1, -1, -1};

void TakeDescriptors()
{
    for (int& descriptor : reserveDescriptors)
        if (descriptor < 0)
            descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void TakeAddressSpace()
{
    void* memory = ::mmap(nullptr, kReserveBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    addressSpace = memory == MAP_FAILED ? nullptr : memory;
}

void GiveBackAddressSpace()
{
    if (addressSpace) {
        ::munmap(addressSpace, kReserveBytes);
        addressSpace = nullptr;
    }
}

// The new handler: an allocation failed. The address space goes, and the allocation fails as it
// would have (it throws); the failure boundary shows the failure with the room that was left.
void GiveBackAddressSpaceAndFail()
{
    GiveBackAddressSpace();
    throw std::bad_alloc();
}

} // namespace

void TakeReserves()
{
    TakeAddressSpace();
    TakeDescriptors();
    std::set_new_handler(GiveBackAddressSpaceAndFail);
}

void GiveBackReserves()
{
    GiveBackAddressSpace();
    for (int& descriptor : reserveDescriptors) {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
    }
}

void RenewReserves()
{
    if (!addressSpace)
        TakeAddressSpace();
    TakeDescriptors();
}
