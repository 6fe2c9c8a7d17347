/*
 * Turns values and failures into message text: FormatArg holds each value as a string, Format sets
 * them into a pattern, and PassCaughtFailure sorts the current exception by type.
 */
#include "platform/core/Exceptions.h"

#include <cstdint>
#include <cstdio>
#include <new>

FormatArg::FormatArg(const void* address)
{
    char hex[2 * sizeof(void*) + 1];
    std::snprintf(hex, sizeof hex, "%0*llX", static_cast<int>(2 * sizeof(void*)),
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    text_ = hex;
}

std::string Format(const char* pattern, std::initializer_list<FormatArg> args)
{
    std::string out;
    auto next = args.begin();
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'p')) {
            // A placeholder with no value left vanishes from the text; surplus values are ignored.
            if (next != args.end())
                out += (next++)->Text();
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

void PassCaughtFailure(const std::function<void(const Exception&)>& use)
{
    try {
        // Rethrows the caught exception so that the handlers below can match its type, derived
        // classes before std::exception.
        throw;
    } catch (const Exception& failure) {
        use(failure);
    } catch (const std::bad_alloc&) {
        use(EOutOfMemory(msg::OutOfMemory));
    } catch (const std::exception& failure) {
        use(Exception(failure.what()));
    } catch (...) {
        use(Exception(msg::UnknownFailure));
    }
}
