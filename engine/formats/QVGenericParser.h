#pragma once
// The base of the layered-document section parsers: the stream they read, which their owner has
// opened and positioned and keeps alive while they read, and the reading of what the sections
// share.

#include "engine/formats/TavInputStream.h"

#include <memory>

class QVGenericParser {
public:
    static std::shared_ptr<QVGenericParser> createWithInputStream(TavInputStream& stream)
    {
        return std::make_shared<QVGenericParser>(stream);
    }
    explicit QVGenericParser(TavInputStream& stream) : m_inputStream(&stream) {}
    virtual ~QVGenericParser() = default;

    // What a tagged block's signature (additional layer information) says: a block follows ("8BIM"
    // or "8B64"), the list ends in the zero bytes some writers pad it with, or the bytes are
    // damaged. The 4 bytes are consumed.
    enum class BlockSignature { Block, Padding, Damaged };
    // Tagged blocks start with a signature, a key and a length.
    static constexpr uint64_t kTaggedBlockHeaderLength = 12;
    static BlockSignature readTaggedBlockSignature(TavInputStream& stream);

    TavInputStream& inputStream() const { return *m_inputStream; }
    void setInputStream(TavInputStream& stream) { m_inputStream = &stream; }

private:
    TavInputStream* m_inputStream;
};
