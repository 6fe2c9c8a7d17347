#include "savegame/RecordWriter.h"

void RecordWriter::Grow(std::size_t count)
{
    const std::size_t capacity = std::max(2 * capacity_, size_ + count);
    auto larger = std::make_unique<std::uint8_t[]>(capacity);
    std::memcpy(larger.get(), data_, size_);
    heap_ = std::move(larger);
    data_ = heap_.get();
    capacity_ = capacity;
}
