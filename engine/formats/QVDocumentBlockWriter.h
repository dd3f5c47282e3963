#pragma once
// One block of a layered document file that knows its exact length before it is written, so that
// every length field can precede its content and the file is written front to back in one pass.

#include "engine/formats/TavOutputStream.h"

#include <QList>

#include <cstdint>
#include <memory>

class QVDocumentBlockWriter {
public:
    using Ptr = std::shared_ptr<QVDocumentBlockWriter>;
    using List = QList<Ptr>;

    virtual ~QVDocumentBlockWriter() = default;

    // Appends the block to the stream.
    virtual void writeBlockToStream(TavOutputStream& stream) = 0;
    // The number of bytes writeBlockToStream appends, byte for byte.
    virtual uint64_t blockLength() const = 0;

    // The writers' blocks one after the other, with no length ahead of them. A block that comes
    // out longer or shorter than it announced would misplace everything after it: debug builds
    // stop there.
    static void writeBlocksUsingWritersToStream(const List& writers, TavOutputStream& stream);
    static uint64_t blockLengthOfWriters(const List& writers);
};
