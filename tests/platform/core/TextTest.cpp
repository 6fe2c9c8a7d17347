/*
 * Checks that Windows-1252 bytes decode to the right characters and encode back unchanged.
 */
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Text, CaptionBytesAreWindows1252)
{
    // A is written as \x41 because a plain A after \xDF would be read as another hex digit.
    const std::string bytes = "\x80\xC4\xD6\xDC\xDF\x41";
    EXPECT_EQ(FromWindows1252(bytes), QString::fromUtf8("€ÄÖÜßA"));
    EXPECT_EQ(ToWindows1252(FromWindows1252(bytes)), bytes);
}

} // namespace
