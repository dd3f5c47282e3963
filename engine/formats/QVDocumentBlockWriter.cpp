#include "engine/formats/QVDocumentBlockWriter.h"

#include <QtGlobal>

void QVDocumentBlockWriter::writeBlocksUsingWritersToStream(const List& writers, TavOutputStream& stream)
{
    for (const Ptr& writer : writers) {
        [[maybe_unused]] const uint64_t start = stream.position();
        writer->writeBlockToStream(stream);
        // After a failure nothing reaches the file and a block may stop short: no check then.
        Q_ASSERT_X(stream.failed() || stream.position() - start == writer->blockLength(), "writeBlocksUsingWritersToStream",
                   "a block is not as long as it announced");
    }
}

uint64_t QVDocumentBlockWriter::blockLengthOfWriters(const List& writers)
{
    uint64_t length = 0;
    for (const Ptr& writer : writers) length += writer->blockLength();
    return length;
}
