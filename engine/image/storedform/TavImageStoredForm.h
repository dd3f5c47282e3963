#pragma once
// The document's stored form: its dictionary ("data.json"), the layer files of its package, the
// layered-file (Photoshop) reading and writing. Its rules:
// - A document is read whole or not at all: a width or height that is no number from 1 to
//   TavImage3::kMaxImageSize gives no document (error 105 from a package, 101 from a layered
//   file), and so does a tree nested deeper than a package can store again.
// - The dictionary written reads back to the same document: size, layer tree, guides, selection,
//   colour profile, EXIF data, recording state, working time, stroke count, saved properties and
//   helper colours.
// - Layer files are written, never committed, by the document: the change marks of the layers
//   written stay set until the package reports that it took the old one's place
//   (layerFilesCommitted), so a failed or discarded save loses nothing.
// - Every storage made for a layered-file export is cleaned up before the export returns.
// It builds the core from what it reads, so it is the core's friend; it keeps only what a write
// in progress needs.

#include "platform/TavError.h"
#include "platform/TavGeometry.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>

class QVLayerBuilder;
class QVLayerBuilderProtocol;
class QVMaskBuilder;
class TavContentMerger;
class TavFileWrapper;
class TavGroupMerger;
class TavImage3;
class TavLoadContentMerger;
class TavMerger;
class TavStorage2;

class TavImageStoredForm {
public:
    using MergerPtr = std::shared_ptr<TavMerger>;

    explicit TavImageStoredForm(TavImage3& image) : m_image(image) {}
    TavImageStoredForm(const TavImageStoredForm&) = delete;
    TavImageStoredForm& operator=(const TavImageStoredForm&) = delete;

    // ---- The dictionary form (TavImageStoredForm.cpp) -----------------------------------------
    // A document read from its dictionary form, its layers finding their files in the package at
    // the URL. The error holds on entry what the caller already knows and gains what loading the
    // layers records.
    static std::shared_ptr<TavImage3> createWithDictionaryURL(const QVariantMap& dictionary, const QString& url,
                                                              std::optional<TavError>& error);
    QVariantMap dictionaryValue() const;
    // The package tree the document is being read from; null otherwise.
    const std::shared_ptr<TavFileWrapper>& fileWrapper() const { return m_fileWrapper; }
    void setFileWrapper(const std::shared_ptr<TavFileWrapper>& wrapper) { m_fileWrapper = wrapper; }

    // ---- Layer files (TavImageStoredFormLayerFiles.cpp) -----------------------------------------
    // Every raster layer's file into "<url>/Layers/<identifier>.bmp.lz4", then the selection's:
    // a changed layer, or one the previous package lacks (or without a previous package, every
    // layer), is encoded; the others are copied from the previous package. Every layer is
    // attempted; the result is the last failure with the earlier ones beneath it. An identifier
    // that could name a path (anything but letters, digits and hyphens) is refused, nothing
    // written for it. An unchanged layer whose file in the previous package is no longer the one
    // it read or last wrote is encoded, and named in layerFilesWarning().
    std::optional<TavError> writeToURLOriginalContentsURLError(const QString& url, const QString& originalContentsURL);
    std::optional<TavError> writeToURLError(const QString& url) { return writeToURLOriginalContentsURLError(url, QString()); }
    // What the last write to a folder found that the user should know although it succeeded:
    // the previous package changed behind the document. Nothing otherwise.
    const std::optional<TavError>& layerFilesWarning() const { return m_layerFilesWarning; }
    // Every raster layer encoded into the package tree's "Layers" folder, then the selection.
    std::optional<TavError> writeToFileWrapper(TavFileWrapper& package);
    struct LayersFolder {
        QString url;
        std::optional<TavError> error;
    };
    // "<url>/Layers", with intermediate folders; the URL also when it could not be made.
    static LayersFolder createLayersSubdirectory(const QString& url);
    static std::shared_ptr<TavFileWrapper> createLayersFileWrapperIfNecessary(TavFileWrapper& package);
    // The package last written took the old one's place: the layers written then are clean. A
    // package that was not committed (or a copy) leaves every mark as it was.
    void layerFilesCommitted();
    void layerFilesDiscarded();

    // ---- Layered-file reading (TavImageStoredFormPhotoshop.cpp) ---------------------------------
    // A document from a layered-file reader's dictionary ("width", "height", "colorMode",
    // "colorProfile", "containsAlpha", "numberOfChannels", "resolution", "depth" and the layer
    // records).
    static std::shared_ptr<TavImage3> createWithPSDDictionaryError(const QVariantMap& dictionary, std::optional<TavError>& error);
    // The pixel format the file's channel data is held in: colour mode 1 grey, 3 RGB, 4 CMYK.
    static int64_t formatFromColorModelAndNumberOfChannelsAndDepthAndAlpha(unsigned colorModel, int channels, int depth, bool alpha);

    // ---- Layered-file export (TavImageStoredFormPhotoshopExport.cpp) ----------------------------
    // The layer tree as builders (pixel and text layers with their masks, groups as folders closed
    // by a divider; other kinds are left out), written with the merged picture. Answers whether
    // the file was written; on failure nothing is left at the URL and the error says why.
    bool exportToPSDWithURL(const QString& url, std::optional<TavError>& error);
    // One level of the tree, topmost first; a group layer's list ends with its divider.
    QList<std::shared_ptr<QVLayerBuilder>> psdCreateLayerBuilderHierarchyWithGroup(const std::shared_ptr<TavGroupMerger>& group);
    // Null for masks and for kinds the file does not take.
    std::shared_ptr<QVLayerBuilder> psdLayerBuilderForMerger(const MergerPtr& merger);
    std::shared_ptr<QVLayerBuilder> psdLayerBuilderForLayer(const std::shared_ptr<TavContentMerger>& layer);
    std::shared_ptr<QVLayerBuilder> psdLayerBuilderForTextLayer(const std::shared_ptr<TavContentMerger>& layer);
    std::shared_ptr<QVLayerBuilder> psdLayerBuilderForLayersGroup(const MergerPtr& group);
    std::shared_ptr<QVLayerBuilder> psdSectionDividerBuilderForLayersGroup(const MergerPtr& group);
    std::shared_ptr<QVMaskBuilder> psdMaskBuilderForMerger(const MergerPtr& merger);
    // The "QVLayerBlendingModeEnumMap" resource, read once; empty when it is missing.
    const QVariantMap& layerBlendingModeEnumMap();
    // The storages an export in progress holds; empty outside an export.
    const QList<std::shared_ptr<TavStorage2>>& psdStorages() const { return m_psdStorages; }
    // The information alert of a refused import: "Import Error", `Failed to import "<name>": <error>`.
    static void showAlertWithErrorDuringDocumentImport(const TavError& error, const QString& name);


private:
    std::shared_ptr<QVLayerBuilder> psdBuilderWithSettingsOfMerger(const MergerPtr& merger);
    // The layer's level-1 pixels in the rect as the builder's source; no bounds without them.
    void psdAttachPixelsOfLayer(QVLayerBuilder& builder, const TavContentMerger& layer, const TavRect& rect);
    // Marks the storage swappable, keeps it for the export's end and answers it as a pixel source.
    std::shared_ptr<QVLayerBuilderProtocol> psdGeneratorForStorage(const std::shared_ptr<TavStorage2>& storage);
    std::shared_ptr<TavStorage2> psdStorageInColorMode(std::shared_ptr<TavStorage2> storage, bool composite);

    // The builders of the core from what was read.
    static void initWithDictionary(TavImage3& image, const QVariantMap& dictionary, const TavSize& size);
    static void initWithPSDDictionary(TavImage3& image, const QVariantMap& dictionary, const TavSize& size);

    TavImage3& m_image;
    std::shared_ptr<TavFileWrapper> m_fileWrapper;
    // The layers whose files the last write produced, until the document reports back.
    QList<std::shared_ptr<TavLoadContentMerger>> m_layerFilesWritten;
    std::optional<TavError> m_layerFilesWarning;
    std::optional<QVariantMap> m_layerBlendingModeEnumMap;
    QList<std::shared_ptr<TavStorage2>> m_psdStorages;
};
