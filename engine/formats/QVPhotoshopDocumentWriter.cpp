/*
 * Writes the document front to back in one pass: header, colour mode data, image resources, layer
 * and mask information, then the composite. Both public entry points run the limit check first,
 * and the one taking a path only makes a stream and hands over to the other. The section methods
 * all write through a stream pointer that is set just while they run, so they must be called from
 * there and in that order. Problems are recorded on the stream, and the commit at the end turns
 * them into the error the caller gets.
 */
#include "engine/formats/QVPhotoshopDocumentWriter.h"

#include "engine/formats/QVHorizontalLineRLEEncoder.h"
#include "engine/formats/QVImageResourceWriters.h"
#include "engine/formats/TavBytes.h"
#include "util/TavErrorAdditions.h"

namespace {

constexpr uint16_t kPsdVersion = 1;
constexpr uint16_t kCompositeCompression = 1;

// Why the document does not fit the format's fields; empty when it does.
QString psdLimitProblem(const QVPhotoshopDocument& document)
{
    constexpr int32_t side = QVPhotoshopDocument::kMaxSide;
    if (document.width > side || document.height > side) return QStringLiteral("the picture is larger than the format allows");
    if (document.layers.size() > QVPhotoshopDocument::kMaxLayers) return QStringLiteral("too many layers for the format");
    // Each layer is measured on its own because it need not match the canvas: a small document can
    // hold a layer or mask that is too large.
    for (const QVRLEOptimizedLayer& record : document.layers) {
        const QVLayer& layer = record.layer;
        if (layer.width() > side || layer.height() > side) return QStringLiteral("a layer is larger than the format allows");
        if (layer.mask && (layer.mask->width() > side || layer.mask->height() > side))
            return QStringLiteral("a mask is larger than the format allows");
    }
    return {};
}

// The export's own error, with what went wrong underneath.
TavError psdWriteError(TavError underlying)
{
    TavError error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    error.underlying = std::make_shared<TavError>(std::move(underlying));
    return error;
}

// For a refusal made before any stream exists: builds the underlying error itself, with the path
// and the reason in its text.
TavError psdWriteError(const QString& path, const QString& reason)
{
    return psdWriteError(
        TavError(TavError::kCocoaDomain, tlerror::kFileWriteError, QStringLiteral("The file \"%1\" could not be written: %2").arg(path, reason)));
}

}  // namespace

// The layer info writer is built from m_document, not from the parameter, which has been moved
// from by then. This needs m_document to be declared before m_layerInfoWriter, since members are
// initialised in declaration order.
QVPhotoshopDocumentWriter::QVPhotoshopDocumentWriter(QVPhotoshopDocument document)
    : m_document(std::move(document)),
      m_layerInfoWriter(QVLayerInfoWriter::createWithLayersContainsAlphaColorMode(m_document.layers, m_document.containsAlpha, m_document.colorMode))
{
}

std::optional<TavError> QVPhotoshopDocumentWriter::writeDocumentToFileAtPath(const QString& path)
{
    // Tested here as well as in writeDocumentToStream, so that the refusal comes before a stream
    // on the path is made and can name the path.
    if (const QString problem = psdLimitProblem(m_document); !problem.isEmpty()) return psdWriteError(path, problem);
    TavOutputStream stream(path);
    return writeDocumentToStream(stream);
}

std::optional<TavError> QVPhotoshopDocumentWriter::writeDocumentToStream(TavOutputStream& stream)
{
    // Failing the stream instead of returning keeps a single way out: the sections are skipped and
    // commit() reports the reason.
    if (const QString problem = psdLimitProblem(m_document); !problem.isEmpty()) stream.failWithReason(problem);
    // The section lengths are 32-bit: a layer section that outgrows them cannot be written truthfully.
    if (m_layerInfoWriter->blockLength() + QVGlobalMaskWriter().blockLength() > UINT32_MAX)
        stream.failWithReason(QStringLiteral("the layers do not fit the format"));
    if (!stream.failed() && stream.open()) {
        m_outputStream = &stream;
        writeHeader();
        writeColorModeDataSection();
        writeImageResourceSection();
        writeLayerAndMaskInformation();
        writeImageDataSection();
        // The stream belongs to the caller, so no pointer to it is kept after the sections are
        // written.
        m_outputStream = nullptr;
    }
    if (std::optional<TavError> error = stream.commit()) return psdWriteError(std::move(*error));
    return std::nullopt;
}

void QVPhotoshopDocumentWriter::writeHeader()
{
    bytes::writeASCIIEncodedString(*m_outputStream, QStringLiteral("8BPS"));
    bytes::writeUInt16Value(*m_outputStream, kPsdVersion);
    writeHeaderReservedBytes();
    bytes::writeUInt16Value(*m_outputStream, m_document.numberOfChannelsInImage);
    // Height comes before width in this header; swapped, any picture that is not square would be
    // read wrongly.
    bytes::writeUInt32Value(*m_outputStream, m_document.height);
    bytes::writeUInt32Value(*m_outputStream, m_document.width);
    bytes::writeUInt16Value(*m_outputStream, m_document.depth);
    bytes::writeUInt16Value(*m_outputStream, m_document.colorMode);
}

void QVPhotoshopDocumentWriter::writeHeaderReservedBytes()
{
    bytes::writeRepeatedValueCount(*m_outputStream, 0, 6);
}

void QVPhotoshopDocumentWriter::writeColorModeDataSection()
{
    writeEmptyColorModeDataSection();
}

void QVPhotoshopDocumentWriter::writeEmptyColorModeDataSection()
{
    bytes::writeUInt32Value(*m_outputStream, 0);
}

void QVPhotoshopDocumentWriter::writeImageResourceSection()
{
    QVDocumentBlockWriter::List writers{QVResolutionInformationWriter::createWithResolution(m_document.resolution),
                                        QVLayerStateInformationWriter::create(), QVSelectionsWriter::createWithLayers(m_document.layers)};
    if (!m_document.colorProfileData.isEmpty()) writers.append(QVColorProfileWriter::createWithColorProfile(m_document.colorProfileData));
    writeBlocksUsingWriters(writers);
}

void QVPhotoshopDocumentWriter::writeLayerAndMaskInformation()
{
    // One length covers both blocks. It is the sum that writeDocumentToStream compared with the
    // 32-bit limit, so the cast in writeBlocksUsingWriters cuts nothing off here.
    writeBlocksUsingWriters({m_layerInfoWriter, QVGlobalMaskWriter::create()});
}

void QVPhotoshopDocumentWriter::writeImageDataSection()
{
    if (!m_layerGenerator) return;
    // The channels lie one after another, so their rows are counted together: a height of 100 with
    // 4 channels gives 400 rows and, at two bytes each, a table of 800 bytes.
    const uint32_t rows = uint32_t(m_document.height) * m_document.numberOfChannelsInImage;
    // Held until the method returns, which covers both the row lengths and the planes they
    // describe.
    const std::shared_ptr<void> heldPixels = m_layerGenerator->holdPixelsForReading();
    bytes::writeUInt16Value(*m_outputStream, kCompositeCompression);
    QByteArray table(qsizetype(rows) * 2, '\0');
    // The table precedes the rows in the file, so the packed lengths are worked out before
    // anything is packed. They must agree with what the encoder writes below, or a reader loses
    // its place.
    m_layerGenerator->calculateRowLengthsChannel(reinterpret_cast<uint8_t*>(table.data()), -1);
    m_outputStream->write(table);
    const QByteArray planes = m_layerGenerator->separatedChannelsData();
    // The encoder is told to take rows times width bytes, one per sample. For 400 rows of width
    // 200 that is 80,000 bytes, and a smaller source would be read past its end.
    if (uint64_t(planes.size()) < uint64_t(rows) * m_document.width) {
        m_outputStream->failWithReason(QStringLiteral("the composite image does not match the document's size"));
        return;
    }
    QVHorizontalLineRLEEncoder::writeDataIntoStreamNumberOfRowsRowLength(planes, *m_outputStream, rows, m_document.width);
}

void QVPhotoshopDocumentWriter::writeBlocksUsingWriters(const QVDocumentBlockWriter::List& writers)
{
    // The blocks must write exactly as many bytes as announced here, or everything after them is
    // read from the wrong place.
    bytes::writeUInt32Value(*m_outputStream, uint32_t(QVDocumentBlockWriter::blockLengthOfWriters(writers)));
    QVDocumentBlockWriter::writeBlocksUsingWritersToStream(writers, *m_outputStream);
}
