/*
 * Implements two file objects that never touch a disk: one tracks just a position and a length,
 * the other keeps its bytes in equal blocks. In the chain file the position splits into a block
 * index (position / block size) and a place inside that block (the remainder), and both Read and
 * Write advance it. The rule to keep is that the blocks cover at least m_length bytes, so
 * SetLength and Write add blocks before they raise the length.
 */
#include "core/stream/KtNullFile.h"

#include <algorithm>
#include <cstring>

std::uint64_t KtNullFile::Seek(std::int64_t offset, PfSeekFrom from)
{
    std::uint64_t base = 0;
    if (from == PfSeekFrom::Current)
        base = m_position;
    else if (from == PfSeekFrom::End)
        base = m_length;
    // Unsigned arithmetic wraps, so a negative offset subtracts: -4 from position 10 gives 6.
    m_position = base + static_cast<std::uint64_t>(offset);
    return m_position;
}

void KtNullFile::SetLength(std::uint64_t length)
{
    m_length = length;
    m_position = std::min(m_position, length);
}

void KtNullFile::Write(const void*, std::size_t count)
{
    m_position += count;
    // After 100 bytes, going back to 0 and writing 4 leaves the length at 100.
    m_length = std::max(m_length, m_position);
}

// The block size is used as a divisor, so 0 is replaced by 16384.
KtChainFile::KtChainFile(std::uint32_t blockSize) : m_blockSize(blockSize ? blockSize : 16384) {}

std::uint64_t KtChainFile::Seek(std::int64_t offset, PfSeekFrom from)
{
    std::int64_t base = 0;
    if (from == PfSeekFrom::Current)
        base = static_cast<std::int64_t>(m_position);
    else if (from == PfSeekFrom::End)
        base = static_cast<std::int64_t>(m_length);
    else if (from != PfSeekFrom::Begin)
        return 0;
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0 || static_cast<std::uint64_t>(target) > m_length)
        throw PfFileException(PfFileCause::BadSeek, -1, m_path, "chain file: seek outside the file");
    m_position = static_cast<std::uint64_t>(target);
    return m_position;
}

void KtChainFile::CoverBlocks(std::uint64_t bytes)
{
    // Rounds up: with 16384-byte blocks, 16385 bytes need 2 blocks and 0 bytes need none.
    std::uint64_t need = (bytes + m_blockSize - 1) / m_blockSize;
    while (m_blocks.size() > need)
        m_blocks.pop_back();
    while (m_blocks.size() < need)
        m_blocks.push_back(std::make_unique<std::uint8_t[]>(m_blockSize));
}

void KtChainFile::SetLength(std::uint64_t length)
{
    CoverBlocks(length);
    m_length = length;
}

std::size_t KtChainFile::Read(void* buffer, std::size_t count)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t copied = 0;
    while (copied < count && m_position < m_length) {
        std::size_t block = static_cast<std::size_t>(m_position / m_blockSize);
        std::size_t at = static_cast<std::size_t>(m_position % m_blockSize);
        // Stops at the nearest of three ends: the request, the block, the file. With 16384-byte
        // blocks, reading 100 bytes at 16380 of a longer file takes 4, then 96 from the next
        // block.
        std::size_t n = std::min<std::uint64_t>({count - copied, m_blockSize - at, m_length - m_position});
        std::memcpy(out + copied, m_blocks[block].get() + at, n);
        copied += n;
        m_position += n;
    }
    return copied;
}

void KtChainFile::Write(const void* buffer, std::size_t count)
{
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    std::uint64_t end = m_position + count;
    // An overwrite inside the present blocks skips this and leaves the block list alone.
    if (end > static_cast<std::uint64_t>(m_blocks.size()) * m_blockSize) {
        // Only ever append: blocks already written stay where they are.
        std::uint64_t need = (end + m_blockSize - 1) / m_blockSize;
        while (m_blocks.size() < need)
            m_blocks.push_back(std::make_unique<std::uint8_t[]>(m_blockSize));
    }
    std::size_t copied = 0;
    while (copied < count) {
        std::size_t block = static_cast<std::size_t>(m_position / m_blockSize);
        std::size_t at = static_cast<std::size_t>(m_position % m_blockSize);
        std::size_t n = std::min<std::size_t>(count - copied, m_blockSize - at);
        std::memcpy(m_blocks[block].get() + at, in + copied, n);
        copied += n;
        m_position += n;
    }
    m_length = std::max(m_length, m_position);
}

void KtChainFile::Close()
{
    Abort();
}

void KtChainFile::Abort() noexcept
{
    m_blocks.clear();
    m_position = 0;
    m_length = 0;
}
