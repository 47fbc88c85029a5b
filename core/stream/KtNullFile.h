#pragma once
// Small file objects of the drawing core:
// - KtNullFile stores nothing and only counts, so a record's length can be
//   measured before the record is written;
// - KtChainFile grows in equal blocks and never moves what it holds (the undo
//   journal keeps each step's log in one);
// - KtMemFile is the memory file of clipboard and embedding transfers.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/PfFile.h"

class KtNullFile : public PfFile {
public:
    std::uint64_t GetPosition() const override { return m_position; }
    // Any target, from the start, the position or the length; no bounds.
    std::uint64_t Seek(std::int64_t offset, PfSeekFrom from) override;
    // Sets the length and lowers the position to it when it was beyond.
    void SetLength(std::uint64_t length) override;
    std::uint64_t GetLength() const override { return m_length; }
    std::size_t Read(void*, std::size_t) override { return 0; }
    // Adds count to the position; the length follows the position up.
    void Write(const void* buffer, std::size_t count) override;

private:
    std::uint64_t m_position = 0;
    std::uint64_t m_length = 0;
};

class KtChainFile : public PfFile {
public:
    explicit KtChainFile(std::uint32_t blockSize = 16384);

    std::uint64_t GetPosition() const override { return m_position; }
    // Targets before the start or past the length throw PfFileException
    // (BadSeek, system error -1).
    std::uint64_t Seek(std::int64_t offset, PfSeekFrom from) override;
    // Keeps exactly the blocks that cover length bytes; the position stays.
    void SetLength(std::uint64_t length) override;
    std::uint64_t GetLength() const override { return m_length; }
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    void Flush() override {}
    // Both free every block; position and length become 0.
    void Close() override;
    void Abort() noexcept override;

    std::uint32_t GetBlockSize() const { return m_blockSize; }
    std::size_t GetBlockCount() const { return m_blocks.size(); }

private:
    void CoverBlocks(std::uint64_t bytes);

    std::uint32_t m_blockSize;
    std::uint64_t m_position = 0;
    std::uint64_t m_length = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> m_blocks;
};

// A memory file for transfers; an archive over it always copies through Read
// and Write (there is no direct buffer access).
class KtMemFile : public PfMemFile {
public:
    KtMemFile() = default;
    // The allocation flags and growth size of the transfer memory; memory here
    // grows as needed, so they change nothing.
    KtMemFile(std::uint32_t /*allocFlags*/, std::uint32_t /*growBytes*/) {}
    explicit KtMemFile(std::vector<std::uint8_t> data) : PfMemFile(std::move(data)) {}
};
