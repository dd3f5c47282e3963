/*
 * Compares four bytes from the stream with the two signatures, then with four zeros; anything
 * else, a shorter result included, is damage.
 */
#include "engine/formats/QVGenericParser.h"

#include "engine/formats/TavBytes.h"

QVGenericParser::BlockSignature QVGenericParser::readTaggedBlockSignature(TavInputStream& stream)
{
    const QByteArray signature = bytes::readDataWithLength(stream, 4);
    if (signature == "8BIM" || signature == "8B64") return BlockSignature::Block;
    // Built with a count, because a literal of zero bytes would compare as empty.
    if (signature == QByteArray(4, '\0')) return BlockSignature::Padding;
    return BlockSignature::Damaged;
}
