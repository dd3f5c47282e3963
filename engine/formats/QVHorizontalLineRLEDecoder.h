#pragma once
// PackBits rows as layered documents store them: a table of big-endian 16-bit compressed row
// lengths, then the rows' packets back to back. Every row decodes into exactly its width: output
// beyond it is cut, missing output is zeros, and both count as damage; no run reads past its row.

#include "engine/formats/TavDecodedChannel.h"
#include "engine/formats/TavInputStream.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class QVHorizontalLineRLEDecoder {
public:
    // A packet of n bytes decodes to at most 64 × n bytes: rows that would need more cannot be
    // stored data, and their buffer is never allocated.
    static constexpr uint64_t kMaxExpansion = 64;

    using PostProcessingBlock = std::function<void(uint8_t* bytes, size_t length)>;

    // Called on the whole output before it is answered (for instance to put samples in order).
    void setPostProcessingBlock(PostProcessingBlock block) { m_postProcessingBlock = std::move(block); }
    const PostProcessingBlock& postProcessingBlock() const { return m_postProcessingBlock; }

    // Reads the table of `numberOfRows` row lengths and the rows in one piece, and decodes them
    // into rows of `rowLength` bytes; readBytes is what the stream gave up (2 × rows + their sum).
    // A table or rows that exceed what the stream holds leave the stream failed and answer an
    // empty, damaged result.
    TavDecodedChannel decodeRLEDataFromIputStreamNumberOfRowsReadBytes(TavInputStream& stream, uint32_t numberOfRows, uint64_t& readBytes,
                                                                         size_t rowLength) const;

    // The same over stored bytes that begin with the table.
    TavDecodedChannel decodeStoredRows(const uint8_t* stored, size_t storedLength, uint32_t numberOfRows, size_t rowLength) const;

private:
    static bool decodeRows(const uint8_t* table, uint32_t numberOfRows, const uint8_t* packed, size_t packedLength, size_t rowLength,
                           uint8_t* out);
    TavDecodedChannel decodeIntoRows(const uint8_t* table, uint32_t numberOfRows, const uint8_t* packed, size_t packedLength,
                                     size_t rowLength) const;

    PostProcessingBlock m_postProcessingBlock;
};
