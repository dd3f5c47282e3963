/*
 * Gives the package tests an in-memory picture that can be saved, read back and made to fail on
 * demand. On a save, the node tree becomes the nested dictionary, while the pixels of raster
 * layers and of the selection go through the bitmap codec and the layer file encoder into the
 * Layers and Selection folders. Reading runs the other way: the reader calls the factory function,
 * which rebuilds the nodes and fetches pixels by identifier. That identifier is what ties a
 * dictionary entry to its file. Layers also carry a changed flag and a count of encodings, which
 * tests can inspect.
 */
#pragma once
// A small picture of our own that the package reads and writes: raster layers with a QImage
// each, groups and text layers known only by identifier, and an optional selection mask. It
// writes every layer file afresh and reads them through the package source as the image
// document does (a missing or damaged file leaves the layer empty and is recorded); what the
// image document's own writer decides (carrying files over, refusing links) is tested on it.

#include "model/documents/TLDocumentReader.h"
#include "engine/storage/TavLayerFile.h"
#include "model/documents/TLPackageImage.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"

#include <QDir>
#include <QPainter>
#include <QUuid>

#include <cstring>

namespace fixture {

// Uppercase without braces: 32 hexadecimal digits and 4 hyphens, so 36 characters, the length the
// layout test expects of the DocumentIdentifier file.
inline QString newIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// The image's pixels through the engine's own bitmap codec: RGBA for format 5, grey for 1.
inline QByteArray bitmapOfImage(const QImage& image, int64_t format)
{
    // Converted first so that a scan line holds exactly the bytes the storage expects, 1 per pixel
    // for format 1 and 4 otherwise.
    const QImage pixels = image.convertToFormat(format == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGBA8888);
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(pixels.width(), pixels.height()), std::nullopt, format);
    // A failed lock gives an empty array, the same result as a layer that fails to export. The
    // storage is cleaned up on this path too.
    if (!storage->lockInRAMToWrite()) {
        storage->cleanup();
        return {};
    }
    // Counts pixel bytes without padding. Rows are copied one at a time because the two strides
    // may differ: a grey QImage 7 pixels wide has lines of 8 bytes, of which 7 are copied.
    const int rowBytes = pixels.width() * (format == 1 ? 1 : 4);
    for (int y = 0; y < pixels.height(); ++y) std::memcpy(storage->data8() + size_t(y) * size_t(storage->bytesPerRow()), pixels.constScanLine(y), size_t(rowBytes));
    storage->unlock();
    QByteArray bitmap = TavStorageBitmapCodec::BMPData(*storage);
    storage->cleanup();
    return bitmap;
}

// Turns a bitmap back into an image, the reverse of bitmapOfImage. A bitmap that fails the check
// gives a null image; otherwise the check has filled in the size, format, offset and stride used
// below.
inline QImage imageOfBitmap(const QByteArray& bitmap)
{
    TavStorageBitmapCodec::PixelRows rows;
    if (TavStorageBitmapCodec::checkBMPDataPixelRows(bitmap, rows)) return {};
    QImage image(rows.width, rows.height, rows.format == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGBA8888);
    const int rowBytes = rows.width * (rows.format == 1 ? 1 : 4);
    for (int y = 0; y < rows.height; ++y)
        std::memcpy(image.scanLine(rows.height - 1 - y), bitmap.constData() + rows.offset + size_t(y) * rows.bytesPerRow, size_t(rowBytes));
    return image;
}

class Layer : public TLPackagePixelLayer {
public:
    Layer(QString identifier, QImage pixels, int64_t format = 5) : m_identifier(std::move(identifier)), m_pixels(std::move(pixels)), m_format(format) {}

    QString identifier() const override { return m_identifier; }
    bool changedSinceLastWrite() const override { return m_changed; }
    void setChangedSinceLastWrite(bool changed) override { m_changed = changed; }
    // Counts the call even when the export is made to fail. The empty array then travels through
    // addLayerFile and fails the save.
    QByteArray BMPData() override
    {
        ++encodeCount;
        return failsToExport ? QByteArray() : bitmapOfImage(m_pixels, m_format);
    }

    const QImage& pixels() const { return m_pixels; }
    // Marks the layer as changed, so code that loads pixels from a file has to clear the flag
    // after this call, not before it.
    void setPixels(QImage pixels)
    {
        m_pixels = std::move(pixels);
        m_changed = true;
    }
    int64_t format() const { return m_format; }

    int encodeCount = 0;
    bool failsToExport = false;
    // Saved as x and y in the dictionary and not in the layer file, so moving a layer does not
    // mark its pixels as changed.
    QPoint origin;

private:
    QString m_identifier;
    QImage m_pixels;
    int64_t m_format;
    // True from the start, because a new layer has no file yet.
    bool m_changed = true;
};

// A node of the layer tree: a raster layer, or a group with children, or a text layer.
struct Node {
    QString type;  // "layer", "group", "text"
    // For a raster layer this has to equal the identifier of raster: the dictionary is written
    // from this one, the file name from the other.
    QString identifier;
    QString name;
    // Null for groups and text layers; the code tests this pointer, not type, to decide whether a
    // node has pixels.
    std::shared_ptr<Layer> raster;
    QList<Node> children;
};

inline QImage filledImage(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(color);
    return image;
}

class Image : public TLPackageImage {
public:
    explicit Image(TavSize size, QString root = newIdentifier()) : m_size(size), m_root(std::move(root)) {}

    // Adds a raster layer at the top of the tree (or of the group).
    std::shared_ptr<Layer> addRasterLayer(QImage pixels, Node* group = nullptr)
    {
        auto layer = std::make_shared<Layer>(newIdentifier(), std::move(pixels));
        (group ? group->children : nodes).append({QStringLiteral("layer"), layer->identifier(), QStringLiteral("Layer"), layer, {}});
        return layer;
    }
    // The reference points into the nodes list, and a later append there may move the elements.
    // Fill the group before adding another top-level node, as layeredPicture does.
    Node& addGroup()
    {
        nodes.append({QStringLiteral("group"), newIdentifier(), QStringLiteral("Group"), nullptr, {}});
        return nodes.last();
    }
    void addTextLayer() { nodes.append({QStringLiteral("text"), newIdentifier(), QStringLiteral("Text"), nullptr, {}}); }
    // Looks at the top level alone. Removing a group takes its children along, but the identifier
    // of a nested layer matches nothing here.
    void removeNode(const QString& identifier)
    {
        nodes.removeIf([&](const Node& node) { return node.identifier == identifier; });
    }
    void select(QImage mask) { selection = std::make_shared<Layer>(newIdentifier(), std::move(mask), 1); }

    TavSize size() const override { return m_size; }
    std::optional<QVariantMap> dictionaryValue() override
    {
        // A QImage has no JSON form, so the dictionary itself is delivered and the failure arises
        // later, when it is serialised.
        if (dictionaryFails) return QVariantMap{{QStringLiteral("width"), QVariant::fromValue(QImage())}};
        QVariantMap root{{QStringLiteral("type"), QStringLiteral("root")},
                         {QStringLiteral("identifier"), m_root},
                         {QStringLiteral("documentVersion"), QStringLiteral("1.1")},
                         {QStringLiteral("appVersion"), QStringLiteral("2.2.0")},
                         {QStringLiteral("layers"), dictionaries(nodes)}};
        // The key "layers" occurs at two levels: here it holds the root entry, whose own "layers"
        // holds the list of nodes. The read function unwraps them in the same order.
        QVariantMap dictionary{{QStringLiteral("width"), m_size.width}, {QStringLiteral("height"), m_size.height}, {QStringLiteral("layers"), root}};
        if (selection)
            dictionary.insert(QStringLiteral("selection"), QVariantMap{{QStringLiteral("type"), QStringLiteral("selection")}, {QStringLiteral("identifier"), selection->identifier()}});
        return dictionary;
    }
    QString rootIdentifier() const override { return m_root; }
    QStringList allLayersIdentifiers() const override
    {
        QStringList identifiers;
        // Includes groups and text layers, with a group before its children. The selection is not
        // part of the tree and is not listed.
        walk(nodes, [&](const Node& node) { identifiers.append(node.identifier); });
        return identifiers;
    }
    QList<std::shared_ptr<TLPackagePixelLayer>> pixelLayers() const override
    {
        QList<std::shared_ptr<TLPackagePixelLayer>> layers;
        walk(nodes, [&](const Node& node) {
            if (node.raster) layers.append(node.raster);
        });
        return layers;
    }
    std::shared_ptr<TLPackagePixelLayer> selectionLayer() const override { return selection; }
    QImage getOSImageWithMaxSizeMaxScale(const TavSize& maxSize, double maxScale) override
    {
        // The tightest of the three limits wins. For a 4000 by 3000 picture, a box of 1024 by 1024
        // and a maximum scale of 1, that is 0.256, giving 1024 by 768.
        const double scale = std::min({maxSize.width / m_size.width, maxSize.height / m_size.height, maxScale});
        QImage flat(int(std::lround(m_size.width * scale)), int(std::lround(m_size.height * scale)), QImage::Format_RGBA8888);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        // Scaling the painter lets layers be drawn at their origins in picture coordinates.
        painter.scale(scale, scale);
        walk(nodes, [&](const Node& node) {
            if (node.raster) painter.drawImage(node.raster->origin, node.raster->pixels());
        });
        return flat;
    }
    std::optional<TavError> error() const override { return loadError; }
    std::optional<TavError> writeLayerFilesToURLOriginalContentsURL(const QString& package, const QString&) override
    {
        // The whole tree is built in memory first, so a layer that cannot be encoded returns its
        // error before a file is written. The tree has two levels, folders and their files, which
        // the loops below follow.
        const auto tree = TavFileWrapper::createDirectoryWithFileWrappers();
        if (std::optional<TavError> error = writeLayerFilesToFileWrapper(*tree)) return error;
        for (const auto& [name, folder] : tree->fileWrappers()) {
            QDir().mkpath(package + QLatin1Char('/') + name);
            for (const auto& [fileName, file] : folder->fileWrappers()) {
                if (std::optional<TavError> error = file->writeToPath(package + QLatin1Char('/') + name + QLatin1Char('/') + fileName)) return error;
            }
        }
        return std::nullopt;
    }
    // Nothing is carried over from an earlier package here, so there is nothing to warn about.
    std::optional<TavError> layerFilesWarning() const override { return std::nullopt; }
    std::optional<TavError> writeLayerFilesToFileWrapper(TavFileWrapper& package) override
    {
        // The cast to Layer holds because pixelLayers collects the nodes' raster pointers, which
        // are of that type.
        for (const auto& layer : pixelLayers())
            if (std::optional<TavError> error = addLayerFile(static_cast<Layer&>(*layer), package, QStringLiteral("Layers"))) return error;
        if (selection) return addLayerFile(*selection, package, QStringLiteral("Selection"));
        return std::nullopt;
    }

    // Gives null for an unknown identifier and for a group or text layer. The walk does not stop
    // at a match, so of duplicates the last one counts.
    std::shared_ptr<Layer> rasterLayer(const QString& identifier) const
    {
        std::shared_ptr<Layer> found;
        walk(nodes, [&](const Node& node) {
            if (node.identifier == identifier) found = node.raster;
        });
        return found;
    }
    // Sums over the tree's raster layers, nested ones included; encodings of the selection are not
    // counted.
    int encodeCount() const
    {
        int count = 0;
        for (const auto& layer : pixelLayers()) count += std::static_pointer_cast<Layer>(layer)->encodeCount;
        return count;
    }

    QList<Node> nodes;
    std::shared_ptr<Layer> selection;
    // Set for a missing layer file and passed on through error(). With several missing files the
    // last one is kept.
    std::optional<TavError> loadError;
    // Damaged files are collected here and do not show in error().
    QList<TavError> layerErrors;
    bool dictionaryFails = false;

    // Reads the picture as the image document does: every raster layer from its file.
    static std::shared_ptr<TLPackageImage> read(const QVariantMap& dictionary, const TLPackageSource& source, std::optional<TavError>&)
    {
        const QVariantMap root = dictionary.value(QStringLiteral("layers")).toMap();
        auto image = std::make_shared<Image>(TavSize(dictionary.value(QStringLiteral("width")).toDouble(), dictionary.value(QStringLiteral("height")).toDouble()),
                                             root.value(QStringLiteral("identifier")).toString());
        // Called on the new image because readLayer records missing and damaged files in it.
        image->nodes = image->readNodes(root.value(QStringLiteral("layers")).toList(), source);
        const QVariantMap selection = dictionary.value(QStringLiteral("selection")).toMap();
        // A picture saved without a selection has no such key, which reads as an empty map and
        // leaves the pointer null.
        if (!selection.isEmpty()) {
            image->selection = image->readLayer(selection.value(QStringLiteral("identifier")).toString(), source, QStringLiteral("Selection"));
        }
        return image;
    }

private:
    static std::optional<TavError> addLayerFile(Layer& layer, TavFileWrapper& package, const QString& folderName)
    {
        const std::optional<QByteArray> file = TavLayerFile::encodeLayerFileData(layer.BMPData());
        // The identifier becomes a file name, so one such as "../x" ends in the write error before
        // anything is added to the package.
        if (!file || !TavLayerFile::isValidLayerIdentifier(layer.identifier())) return tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
        std::shared_ptr<TavFileWrapper> folder = package.fileWrapperNamed(folderName);
        if (!folder) {
            folder = TavFileWrapper::createDirectoryWithFileWrappers();
            // addFileWrapper is given no name of its own, so the folder needs its preferred name
            // first; the lookup above finds it by that name for the next layer.
            folder->setPreferredFilename(folderName);
            package.addFileWrapper(folder);
        }
        folder->addRegularFileWithContentsPreferredFilename(*file, TavLayerFile::fileNameForIdentifier(layer.identifier()));
        return std::nullopt;
    }
    // Visits a node before its children, depth first. The visitor is passed down as the same
    // object, so what it collects adds up over the whole tree.
    template <class F>
    static void walk(const QList<Node>& list, F&& visit)
    {
        for (const Node& node : list) {
            visit(node);
            walk(node.children, visit);
        }
    }
    QVariantList dictionaries(const QList<Node>& list) const
    {
        QVariantList result;
        for (const Node& node : list) {
            QVariantMap entry{{QStringLiteral("type"), node.type}, {QStringLiteral("identifier"), node.identifier}, {QStringLiteral("name"), node.name},
                              {QStringLiteral("properties"), QVariantMap{{QStringLiteral("opacity"), 1.0}}}};
            // Position is written for nodes with pixels, and nested "layers" for groups, which is
            // what readNodes looks for by type.
            if (node.raster) {
                entry.insert(QStringLiteral("x"), double(node.raster->origin.x()));
                entry.insert(QStringLiteral("y"), double(node.raster->origin.y()));
            }
            if (node.type == QLatin1String("group")) entry.insert(QStringLiteral("layers"), dictionaries(node.children));
            result.append(entry);
        }
        return result;
    }
    std::shared_ptr<Layer> readLayer(const QString& identifier, const TLPackageSource& source, const QString& folder)
    {
        // The folder decides the pixel format: 1 for the grey selection, 5 for colour layers.
        auto layer = std::make_shared<Layer>(identifier, QImage(), folder == QLatin1String("Selection") ? 1 : 5);
        const TLPackageSource::FileResult file = source.readLayerFileInFolder(identifier, folder);
        if (!file.bytes) {
            loadError = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorMissingLayerFile);
            // One transparent pixel takes the place of the lost content. The layer stays marked as
            // changed, so it counts as having no file that could be kept.
            layer->setPixels(filledImage(1, 1, Qt::transparent));
            return layer;
        }
        const TavLayerFile::Decoded bitmap = TavLayerFile::decodeLayerFileData(*file.bytes, false);
        if (bitmap.error) {
            layerErrors.append(*bitmap.error);
            layer->setPixels(filledImage(1, 1, Qt::transparent));
            // Cleared after setPixels, which sets the flag. Unlike a missing file, a damaged one
            // still exists, and the layer does not claim to have newer content.
            layer->setChangedSinceLastWrite(false);
            return layer;
        }
        layer->setPixels(imageOfBitmap(bitmap.bmp));
        layer->setChangedSinceLastWrite(false);
        return layer;
    }
    // Reverses dictionaries and keeps the list order. An entry of another type is kept with its
    // identifier and name but without pixels or children.
    QList<Node> readNodes(const QVariantList& list, const TLPackageSource& source)
    {
        QList<Node> result;
        for (const QVariant& value : list) {
            const QVariantMap entry = value.toMap();
            Node node{entry.value(QStringLiteral("type")).toString(), entry.value(QStringLiteral("identifier")).toString(), entry.value(QStringLiteral("name")).toString(), nullptr, {}};
            if (node.type == QLatin1String("layer")) {
                node.raster = readLayer(node.identifier, source, QStringLiteral("Layers"));
                // Set whether or not the file could be read, since the position comes from the
                // dictionary.
                node.raster->origin = QPoint(entry.value(QStringLiteral("x")).toInt(), entry.value(QStringLiteral("y")).toInt());
            }
            if (node.type == QLatin1String("group")) node.children = readNodes(entry.value(QStringLiteral("layers")).toList(), source);
            result.append(node);
        }
        return result;
    }

    TavSize m_size;
    QString m_root;
};

// Images from this reader are made by Image::read, which is why tests may cast its results to
// fixture::Image.
inline std::shared_ptr<TLDocumentReader> reader() { return TLDocumentReader::createWithImageFactory(&Image::read); }

}  // namespace fixture
