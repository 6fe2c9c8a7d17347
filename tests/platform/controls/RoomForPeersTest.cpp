#include "platform/controls/Button.h"
#include "platform/controls/RoomForPeers.h"
#include "platform/forms/Form.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::size_t MappedBytes()
{
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

bool newHandlerAsked = false;

// In a child of the test, whose address-space limit leaves half the room a peer asks for: a
// peer still fits, so a control that went on to make it would not fail at all.
std::string PeersOnAFormWithoutRoom(TForm& form)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = MappedBytes() + kRoomForPeers / 2;
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return "the limit could not be lowered";
    std::set_new_handler([] {
        newHandlerAsked = true;
        throw std::bad_alloc();
    });
    const int before = form.ControlCount();
    std::string faults;
    for (int made = 0; made <= 16; ++made) {
        auto* button = new TButton(&form);
        try {
            button->SetParent(&form);
        } catch (const std::bad_alloc&) {
            if (!newHandlerAsked)
                faults += "the new-handler was not asked; ";
            if (button->Parent() || button->HandleAllocated() || form.ControlCount() != before + made)
                faults += "the control that failed took its parent; ";
            // Looked at again straight after a failure, not sixteen peers later.
            try {
                (new TButton(&form))->SetParent(&form);
                faults += "the next peer was made without room; ";
            } catch (const std::bad_alloc&) {
            }
            limit.rlim_cur = unlimited;
            ::setrlimit(RLIMIT_AS, &limit);
            auto* roomAgain = new TButton(&form);
            roomAgain->SetParent(&form);
            if (!roomAgain->HandleAllocated())
                faults += "with room again no peer was made; ";
            return faults;
        }
    }
    return "seventeen peers were made with less room left than a peer asks for";
}

TEST(RoomForPeers, APeerWithoutRoomFailsAsAnAllocationBeforeAnythingChanges)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's runtime cannot run under a tight address-space limit";
#endif
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    form.Show();
    // Peers made before: the count between two looks starts anywhere.
    for (int i = 0; i < 5; ++i)
        (new TButton(&form))->SetParent(&form);
    EXPECT_EQ(InChild([&form] { return PeersOnAFormWithoutRoom(form); }), std::string());
}

} // namespace
