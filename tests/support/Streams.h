#pragma once
// Streams that behave as a stream may.

#include "platform/streams/Stream.h"

#include <cstdint>

// A memory stream that hands out one byte for every read, as a stream may before its end.
class OneByteAtATime : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    std::int64_t Read(void* buffer, std::int64_t count) override
    {
        return TMemoryStream::Read(buffer, count > 0 ? 1 : count);
    }
};
