// The exact-count reads and writes of every stream, and the memory stream.

#include "platform/core/Exceptions.h"
#include "platform/streams/Stream.h"
#include "support/Bytes.h"
#include "support/Failure.h"
#include "support/Streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(TStream, ReadBufferTakesExactlyTheCountOrFails)
{
    OneByteAtATime stream(Bytes{1, 2, 3, 4, 5});
    Bytes got(4);
    stream.ReadBuffer(got.data(), 4); // asks again while the stream hands out one byte a time
    EXPECT_EQ(got, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(FailureOf([&] { stream.ReadBuffer(got.data(), 2); }), Failure("EReadError", "Stream-Read-Fehler"));
    EXPECT_EQ(stream.Position(), 5);
    stream.ReadBuffer(got.data(), 0);

    stream.SetPosition(9); // beyond the end nothing comes
    EXPECT_EQ(stream.Read(got.data(), 4), 0);
    stream.SetPosition(-3);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(TMemoryStream, WritesGrowTheStreamUpToItsLimit)
{
    TMemoryStream stream(Bytes{0xAA, 0xBB, 0xCC});
    stream.SetPosition(1);
    const Bytes two{1, 2};
    stream.WriteBuffer(two.data(), 2); // overwrites within
    EXPECT_EQ(stream.Bytes(), (Bytes{0xAA, 1, 2}));
    stream.SetPosition(5);
    stream.WriteBuffer(two.data(), 2); // beyond the end, the gap is zeros
    EXPECT_EQ(stream.Bytes(), (Bytes{0xAA, 1, 2, 0, 0, 1, 2}));

    stream.SetSizeLimit(8);
    EXPECT_EQ(FailureOf([&] { stream.WriteBuffer(two.data(), 2); }), Failure("EWriteError", "Stream-Write-Fehler"));
    EXPECT_EQ(stream.Bytes(), (Bytes{0xAA, 1, 2, 0, 0, 1, 2, 1}));
    EXPECT_EQ(stream.Write(two.data(), 2), 0);

    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.SizeLimit(), 8);
}

} // namespace
