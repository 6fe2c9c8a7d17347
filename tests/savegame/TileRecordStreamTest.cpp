// The memory stream that the record tests read and write, and the exact-count reads and
// writes of every stream.

#include "TileRecordSupport.h"

using namespace record;

namespace {

template <class E>
std::optional<Failure> FailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const E& e) {
        return Failure{e.ClassName(), e.Message()};
    }
    return std::nullopt;
}

TEST(TileRecordStreamTest, ReadBufferTakesExactlyTheCountOrFails)
{
    TrickleStream stream(Hex("01 02 03 04 05"));
    Bytes got(4);
    stream.ReadBuffer(got.data(), 4); // asks again while the stream hands out one byte a time
    EXPECT_EQ(ToHex(got), "01 02 03 04");
    EXPECT_EQ(FailureOf<EReadError>([&] { stream.ReadBuffer(got.data(), 2); }), Failure("EReadError", "Stream-Read-Fehler"));
    EXPECT_EQ(stream.Position(), 5);
    stream.ReadBuffer(got.data(), 0);

    stream.SetPosition(9); // beyond the end nothing comes
    EXPECT_EQ(stream.Read(got.data(), 4), 0);
    stream.SetPosition(-3);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(TileRecordStreamTest, WritesGrowTheStreamUpToItsLimit)
{
    TMemoryStream stream(Hex("AA BB CC"));
    stream.SetPosition(1);
    const Bytes two = Hex("01 02");
    stream.WriteBuffer(two.data(), 2); // overwrites within
    EXPECT_EQ(ToHex(stream.Bytes()), "AA 01 02");
    stream.SetPosition(5);
    stream.WriteBuffer(two.data(), 2); // beyond the end, the gap is zeros
    EXPECT_EQ(ToHex(stream.Bytes()), "AA 01 02 00 00 01 02");

    stream.SetSizeLimit(8);
    EXPECT_EQ(FailureOf<EWriteError>([&] { stream.WriteBuffer(two.data(), 2); }), Failure("EWriteError", "Stream-Write-Fehler"));
    EXPECT_EQ(ToHex(stream.Bytes()), "AA 01 02 00 00 01 02 01");
    EXPECT_EQ(stream.Write(two.data(), 2), 0);

    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.SizeLimit(), 8);
}

} // namespace
