/*
 * Fills each %s of the pattern with the next argument, or with nothing once they run out, and
 * turns %% into one percent sign.
 */
#include "platform/Exceptions.h"

std::string Format(const char* pattern, std::initializer_list<std::string> args)
{
    std::string out;
    auto next = args.begin();
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next != args.end())
                out += *next++;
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
