/*
 * Hands collected bytes to the stream in the order they were put, whatever their size.
 */
#include "savegame/RecordWriter.h"

#include "platform/streams/Stream.h"

void RecordWriter::Flush()
{
    if (size_ == 0)
        return;
    stream_.WriteBuffer(block_.data(), static_cast<std::int64_t>(size_));
    size_ = 0;
}

void RecordWriter::PutPastTheBlock(const void* bytes, std::size_t count)
{
    // Older bytes must reach the stream before these.
    Flush();
    if (count <= block_.size()) {
        std::memcpy(block_.data(), bytes, count);
        size_ = count;
    } else {
        stream_.WriteBuffer(bytes, static_cast<std::int64_t>(count));
    }
}
