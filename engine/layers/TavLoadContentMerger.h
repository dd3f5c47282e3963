#pragma once
// A content layer whose pixels live in a content buffer of its own, behind a load node: raster
// layers, the selection mask and the drawables. The buffer's level 1 holds the full-resolution
// pixels in 512 x 512 tiles; its rectangle is the layer's rectangle and its offset is where the
// tile grid starts, so moving the layer moves the grid and copies no pixel.

#include "engine/layers/TavContentMerger.h"
#include "engine/storage/TavTiledBuffer.h"
#include "util/TLRegularFileCopy.h"

#include "platform/TavColor.h"

#include <QImage>
#include <QList>
#include <QVariant>

#include <functional>
#include <set>

class TavDrawable3;
class TavFileWrapper;
class TavIdentifier;
class TavStorage2;
class TavTransformable2;

class TavLoadContentMerger : public TavContentMerger {
public:
    // A layer of the kind T over a given content buffer (the designated way in), or over a new
    // buffer of the rectangle filled with the colour (cleared when the colour is transparent).
    template<class T>
    static std::shared_ptr<T> createWithImageContentMipmapBuffer(const ImagePtr& image, const std::shared_ptr<TavMipmapBuffer>& buffer)
    {
        auto node = std::static_pointer_cast<T>(T::newEmpty());
        static_cast<TavLoadContentMerger&>(*node).initWithImageContentMipmapBuffer(image, buffer);
        return node;
    }
    template<class T>
    static std::shared_ptr<T> createWithImageRectColorFormat(const ImagePtr& image, const TavRect& rect, const TavColor& color, int format)
    {
        auto node = std::static_pointer_cast<T>(T::newEmpty());
        auto& layer = static_cast<TavLoadContentMerger&>(*node);
        layer.initWithImageContentMipmapBuffer(image, layer.createContentMipmapBufferWithRectColorFormat(rect, color, format));
        return node;
    }
    // Over the pixels of a storage, of BMP bytes or of an image placed at an origin.
    template<class T>
    static std::shared_ptr<T> createWithImageStorageOrigin(const ImagePtr& image, TavStorage2& storage, TavPoint origin)
    {
        auto node = std::static_pointer_cast<T>(T::newEmpty());
        auto& layer = static_cast<TavLoadContentMerger&>(*node);
        layer.initWithImageContentMipmapBuffer(image, layer.createContentMipmapBufferFromStorageOriginImageSize(storage, origin, image->size()));
        return node;
    }
    template<class T>
    static std::shared_ptr<T> createWithImageBMPDataOrigin(const ImagePtr& image, const QByteArray& data, TavPoint origin)
    {
        auto node = std::static_pointer_cast<T>(T::newEmpty());
        auto& layer = static_cast<TavLoadContentMerger&>(*node);
        layer.initWithImageContentMipmapBuffer(image, layer.createContentMipmapBufferFromBMPDataOriginImageSize(data, origin, image->size()));
        return node;
    }
    template<class T>
    static std::shared_ptr<T> createWithImageCGImageOrigin(const ImagePtr& image, const QImage& picture, TavPoint origin)
    {
        auto node = std::static_pointer_cast<T>(T::newEmpty());
        auto& layer = static_cast<TavLoadContentMerger&>(*node);
        layer.initWithImageContentMipmapBuffer(image, layer.createContentMipmapBufferFromCGImageOriginImageSize(picture, origin, image->size()));
        return node;
    }

    // Content buffers for the layer (level 1 filled).
    std::shared_ptr<TavMipmapBuffer> createContentMipmapBufferWithRectColorFormat(const TavRect& rect, const TavColor& color, int format) const;
    std::shared_ptr<TavMipmapBuffer> createContentMipmapBufferFromStorageOriginImageSize(TavStorage2& storage, TavPoint origin,
                                                                                        TavSize imageSize) const;
    std::shared_ptr<TavMipmapBuffer> createContentMipmapBufferFromBMPDataOriginImageSize(const QByteArray& data, TavPoint origin,
                                                                                        TavSize imageSize) const;
    std::shared_ptr<TavMipmapBuffer> createContentMipmapBufferFromCGImageOriginImageSize(const QImage& picture, TavPoint origin,
                                                                                        TavSize imageSize) const;
    // The rectangle of the buffer a layer or mask read from a file gets, made before its pixels:
    // its own rect joined with the canvas, so that it can be painted on wherever the document
    // shows, within the window any layer buffer keeps to (clampedRectForRect). Coordinates come
    // from the file, so the rect may lie anywhere: a layer wholly outside that window keeps its
    // place and costs no more than its own pixels, and a mask there, like an empty one wherever
    // it lies, covers the canvas with its default colour.
    static TavRect bufferRectForFileRectCanvasMaskingMaxImageSize(const TavRect& rect, TavSize canvas, bool masking, double maxImageSize);
    // A Photoshop layer's channels placed at the rect, in the buffer the rectangle above gives.
    std::shared_ptr<TavMipmapBuffer> createContentMipmapBufferFromPSDDictionarySrcFormatRectImageSize(const QVariantMap& dictionary,
                                                                                                     int srcFormat, const TavRect& rect,
                                                                                                     TavSize imageSize) const;
    // A new load node over the buffer takes the place of the old one.
    void createContentNode(const std::shared_ptr<TavMipmapBuffer>& buffer);
    void updateLoadNodeName();
    void setNameQuiet(const QString& name) override;

    std::shared_ptr<TavNode3> contentNode() const override { return m_loadNode; }
    // What the layer shows: the merge node of the drawable, else of the transform preview, while
    // one is attached.
    std::shared_ptr<TavNode3> realContentNode() override;
    bool canBeTrimmed() const override { return true; }
    int transformMethod() const override { return 2; }
    TavPoint loadingOrigin() const { return m_loadingOrigin; }

    // ---- Edit previews ----------------------------------------------------------------------
    // While the layer is transformed, filtered or quick-adjusted, an attachment previews the
    // result: the layer shows the attachment's merge node in place of its own content (transform
    // first, then filter, then quick adjustment) and wires and updates it with its own nodes.
    // Starting a filter or a quick adjustment while one runs keeps the running one.
    const std::shared_ptr<TavTransformable2>& transformable() const { return m_transformable; }
    void setTransformable(const std::shared_ptr<TavTransformable2>& transformable) { m_transformable = transformable; }
    bool perspectiveTransformAllowed() const override { return true; }
    void startTransformingWithClass(const AttachmentClass& transformableClass) override;
    void endTransforming() override;
    void applyTransforming() override;
    // Passed on only to a perspective preview.
    void setPerspectiveTransform(const TavPerspectiveTransform& transform) override;
    void setBezierSurfaceFullContentBounds(const TavBezierSurface& surface, const TavRect& fullContentBounds) override;

    const Ptr& filterable() const { return m_filterable; }
    bool filtering() const { return m_filtering; }
    void startFilteringWithClass(const AttachmentClass& filterClass);
    void startFilteringWithFilter(const Ptr& filter);
    void endFiltering();

    const Ptr& quickAdjustment() const { return m_quickAdjustment; }
    bool quickAdjusting() const { return m_quickAdjusting; }
    void startQuickAdjustmentWithClass(const AttachmentClass& adjustmentClass);
    void endQuickAdjustment();

    // Documents. The dictionary adds the origin of the written bounds as "x" and "y".
    QVariantMap dictionaryValue() override;
    virtual void prepareForSaving() {}
    // The content bounds the file holds; a layer whose content no longer starts where it was
    // read is marked changed. (0, 0, 1, 1) for an empty layer.
    TavRect contentBoundsForWrite();
    // The BMP of the written bounds, and the file bytes: that BMP in an LZ4 frame.
    QByteArray BMPData();
    std::optional<QByteArray> exportLayerData();
    // Writes the layer file at the path: linked or copied from the previous package's "Layers"
    // folder when the layer is unchanged and that file is still the one it read or last wrote,
    // else encoded (or an unreadable file's bytes written back); a failure is the result. The
    // change mark stays: the document clears it once the package is committed
    // (layerFileCommitted).
    std::optional<TavError> writeToURLOriginalContentsURL(const QString& url, const QString& originalContentsURL);
    // Whether the unchanged layer's file in the previous package is there but no longer the one
    // it read or last wrote: something else replaced or rewrote it.
    bool originalFileWasReplaced(const QString& url, const QString& originalContentsURL) const;
    // Adds the layer file, encoded, to a folder of a package tree in memory (a zipped package has
    // no previous files to carry over); the change mark stays, as above.
    std::optional<TavError> writeToFileWrapper(TavFileWrapper& folder);
    // The package the last write went into took the old one's place (or did not): the layer is
    // clean, and its file the one to carry over from now on.
    void layerFileCommitted();
    void layerFileDiscarded() { m_writtenFileIdentity.reset(); }
    // The layer's file for a package written away from the main thread, decided and taken now by
    // the rules of writeToURLOriginalContentsURL: the previous package's file to carry over, or
    // the bytes of a new file. The capture owns its bytes: the layer may change or go while it is
    // written.
    struct FileCapture {
        QString carriedFile;
        // The pixels to encode (read out of the tiles, the one copy the main thread makes), or
        // the file bytes to write as they are (an unreadable file).
        TavTiledBuffer::CapturedPixels pixels;
        std::optional<QByteArray> fileBytes;

        // The bytes of the new file a capture that carries nothing over writes; nothing when
        // they cannot be encoded. Any thread.
        std::optional<QByteArray> newFileData() const;
    };
    // Nothing when the layer's pixels cannot be read now. The pixels may take the memory of one
    // of the spares (TavTiledBuffer::capturePixelsInRect).
    std::optional<FileCapture> captureFileForURLOriginalContentsURL(const QString& url, const QString& originalContentsURL,
                                                                   TavTiledBuffer::SparePixels* spares = nullptr);
    // Writes a capture at the path; it touches no layer, so any thread may run it.
    static std::optional<TavError> writeCapturedFileToURL(const FileCapture& capture, const QString& url);
    // The package a captured file went into took the old one's place: that file is the one to
    // carry over from now on. The change mark is the caller's to keep or clear.
    void capturedFileCommittedWithIdentity(const std::optional<TLRegularFileCopy::Identity>& identity) { m_fileIdentity = identity; }
    // The previous package's file of the same folder and name; empty without a previous package.
    static QString originalLayerURLFromLayerURLOriginalContentsURL(const QString& url, const QString& originalContentsURL);
    // The layer's file in the package folder.
    QString layerURLInPackage(const QString& packageURL) const;

    // ---- Drawable ---------------------------------------------------------------------------
    // The working layer of the active tool on this layer, owned by the layer; null without one.
    // It shares the layer's rectangle, offset and size lock, and shows in the layer's place.
    const std::shared_ptr<TavDrawable3>& drawable() const { return m_drawable; }
    // Makes the drawable of the class in the format the mode asks for, with its auxiliary
    // drawables, and copies the layer's pixels in when the mode starts from them (unless the
    // active tool sets its brush and copies itself). Nothing for mode 1 or while one exists.
    void addDrawableWithModeAndClass(int mode, const std::function<std::shared_ptr<TavDrawable3>()>& drawableClass);
    // Takes over a drawable as it is (rectangle and offset unchanged).
    void attachDrawable(const std::shared_ptr<TavDrawable3>& drawable);
    // Gives the drawable away, tied to no layer and unwired; null without one.
    std::shared_ptr<TavDrawable3> detachDrawable();
    void deleteDrawable();
    // A drawable exists and its mode starts from the layer's pixels.
    bool drawableNeedsLayerCopy() const;
    void copyContentToDrawableIfNecessary();
    // The drawable class decides whether the pixels go into it or an auxiliary drawable.
    void copyContentToDrawableOrAuxDrawable(bool refresh);
    // Starts the drawable afresh: the layer's pixels again, or empty; the canvas refreshes.
    void clearDrawableAndRefresh();
    // The same before a recognised shape is redrawn, without the auxiliary finalize drawable and
    // without a refresh.
    void prepareDrawableForAutoshapeUpdate();

    // ---- Pixel undo -------------------------------------------------------------------------
    // Tile undo keeps copies of the 512 x 512 tiles an edit overwrites, held by the undo step
    // through identifiers that own them, and blits them back; whole-buffer undo keeps a copy of
    // the content buffer (or the buffer itself, when an edit replaces it) and swaps buffers.
    // Undoing registers the matching redo.
    using TileSet = QList<std::shared_ptr<TavIdentifier>>;
    using Storages = std::set<std::shared_ptr<TavStorage2>>;

    // The title of the next commit's undo step; a blit consumes it.
    const QString& blitReason() const { return m_blitReason; }
    void setBlitReason(const QString& reason) { m_blitReason = reason; }
    // Registers tile undo of the tiles the storages will overwrite, then writes them.
    void blitStoragesRefresh(const TileSet& identifiers, bool refresh);
    // Undo copies of the layer's tiles at the storages' locations (empty ones where none exists).
    TileSet copyStoragesAndGetIdentifiersWithStorages(const Storages& storages);
    // Writes the storages into the tiles at their locations, without undo.
    void doBlitStoragesRefresh(const Storages& storages, bool refresh);
    // Tile undo of the existing tiles in the rect, as its own titled step. The step also gives
    // back the content buffer's rect, which the edit may shrink or move.
    void addUndoInRectWithTitle(const TavRect& rect, const QString& title);
    // Places the content buffer over the rect and registers the way back to the current one.
    void swapContentBufferRectUndo(const TavRect& rect);
    // Whole-buffer undo as its own titled step, and the swap it registers.
    void addFullBufferUndoWithTitleSelData(const QString& title, const QVariant& selectionData);
    // The same for an edit that installs a new content buffer instead of writing into this one:
    // the step holds the present buffer itself, not a copy, so the caller must leave its pixels
    // alone and must not end it once replaced. Answers the buffer held, null without undo.
    std::shared_ptr<TavMipmapBuffer> addFullBufferUndoHoldingBufferWithTitleSelData(const QString& title, const QVariant& selectionData);
    void swapContentBufferUndoWithTitleBufferSelData(const QString& title, const std::shared_ptr<TavMipmapBuffer>& buffer,
                                                     const QVariant& selectionData);
    // Whole-buffer undo inside the caller's undo group, with the effect values.
    void addFullUndo() override;
    void addFullUndoWithBuffer(const std::shared_ptr<TavMipmapBuffer>& buffer);
    // What the selection mask keeps with a whole-buffer step; nothing for raster layers.
    virtual QVariant undoRedoSelData() const { return {}; }
    virtual void updateFromUndoRedoWithSelData(const QVariant&) {}
    // The selection mask's outline on the canvas follows its pixels; raster layers show none.
    virtual void updateMarchingAnts() {}

    // The layers panel's thumbnail, cached until the layer changes; trimmed to the image when the
    // user's setting asks for it.
    QImage thumbnailWithSizeScaleBgColor(TavSize size, double scale, const TavColor& background) override;

    // ---- Geometry ---------------------------------------------------------------------------
    // A locked size creates no tile on demand, so nothing is drawn outside the existing tiles.
    bool sizeLocked() const { return m_sizeLocked; }
    void setSizeLocked(bool locked);
    void updateSizeLocked();
    void lockSize() override;
    void unlockSize() override;
    void updateTilesData() override;
    // Rectangle, offset and trim pass on to the drawable and its auxiliary drawables.
    void setRectInDocumentSpace(const TavRect& rect) override;
    void setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint offset) override;
    void trim(bool includeCanvas) override;
    // The buffer grows to cover at least the canvas and the content.
    void updateSizeIfNecessary();
    // One undoable step (when the image can already undo something; whole-buffer undo when the
    // clamp cuts pixels or when forced), then the change.
    void setRectAndUpdateTilesOffsetForceFullUndo(const TavRect& rect, TavPoint offset, bool forceFullUndo);
    void doSetRectAndUpdateTilesOffset(const TavRect& rect, TavPoint offset);

    // Whole-layer edits. Moving copies no pixel: the tile grid moves with the offset. Transforms
    // and resizes render into a new buffer with its grid at the document's origin.
    void offsetBy(TavPoint offset) override;
    void cropToRect(const TavRect& rect) override;
    void transformInterpolation(const TavPerspectiveTransform& transform, int interpolation) override;
    void resizeWithScaleInterpolation(TavPoint scale, int interpolation) override;
    void resizeToInterpolationResolution(TavSize size, int interpolation, int resolution) override;
    void applyMatchColorProfileWithNameTransformLut(const QString& name, TavStorage2& lookupTable) override;
    // Steps of a resize: a box blur before a reduction below one half (not for nearest
    // neighbour), a sharpen after it (cubic interpolations only).
    virtual bool useBlurForScalingByInterpolation(TavPoint scale, int interpolation) const;
    virtual void prepareBufferForScalingByInterpolationBufferEdgeMode(TavPoint scale, int interpolation,
                                                                      const std::shared_ptr<TavTiledBuffer>& buffer, int edgeMode);
    virtual void finalizeBufferForScalingByInterpolationBuffer(TavPoint scale, int interpolation, const std::shared_ptr<TavTiledBuffer>& buffer);
    virtual void prepareBufferForNewSizeInterpolationBuffer(TavSize size, int interpolation, const std::shared_ptr<TavTiledBuffer>& buffer);
    virtual void finalizeBufferForNewSizeInterpolationBuffer(TavSize size, int interpolation, const std::shared_ptr<TavTiledBuffer>& buffer);

    // Layer space is document space shifted so that the layer's rectangle starts at (0, 0).
    TavRect convertRectToDocumentSpace(const TavRect& rect) const;
    TavRect convertRectFromDocumentSpace(const TavRect& rect) const;
    TavPoint convertPointFromDocumentSpace(TavPoint point) const;
    QList<TavPoint> convertPointsFromDocumentSpaceOffset(const QList<TavPoint>& points, TavPoint offset) const;
    void clear();
    // The layer's pixels in the part of the rect it covers, as one RAM storage; null outside.
    std::shared_ptr<TavStorage2> getContentRAMStorageInRect(const TavRect& rect);

    void changed() override;
    void connectNodes() override;
    void disconnectNodes() override;
    void updateParametersIfNecessary() override;
    void cleanup() override;

protected:
    TavLoadContentMerger() = default;
    void initWithImage(const ImagePtr& image) override;
    void initWithImageContentMipmapBuffer(const ImagePtr& image, const std::shared_ptr<TavMipmapBuffer>& buffer);
    // Reads "x", "y" and the layer file from the package the image is being read from.
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    // The pixels from the entry's channels at its "bounds".
    void initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image) override;
    void copyFrom(const TavMerger& source, const ImagePtr& image) override;
    // The pixel format of new content: one channel for the selection mask.
    int contentFormat() const { return isSelectableType() ? 1 : 5; }
    std::shared_ptr<TavTiledBuffer> contentTiles() const;
    // "{{x, y}, {width, height}}".
    static QString rectDescription(const TavRect& rect);
    // "<name> <kind> rect: {{x, y}, {w, h}} oper:<class of the content operation>".
    QString descriptionOfKind(const QString& kind) const;

    TavPoint m_loadingOrigin;

private:
    // Scale factors from the buffer's rectangle to a size.
    TavPoint scaleForNewSize(TavSize size) const;
    // A new content buffer over the rect (grid at the origin) receives the render; the old one
    // is cleaned up.
    void renderIntoNewContentBuffer(const TavRect& rect, const std::function<void(TavTiledBuffer& source, TavTiledBuffer& target)>& render,
                                    const std::function<void(const std::shared_ptr<TavTiledBuffer>& target)>& finish = {});
    // A filter of the name for this layer with the parameters set, applied to the buffer.
    void applyFilterWithNameParameters(const QString& name, const QList<std::pair<QString, float>>& parameters,
                                       const std::shared_ptr<TavTiledBuffer>& buffer);
    // Whether the image records undo steps.
    bool hasUndoManager() const;
    // Registers, as its own titled step, the swap that puts the buffer back as the content.
    void registerFullBufferUndo(const QString& title, const std::shared_ptr<TavMipmapBuffer>& buffer, const QVariant& selectionData);
    // Gives the load node another content buffer; the old one is the caller's.
    std::shared_ptr<TavMipmapBuffer> replaceContentBuffer(const std::shared_ptr<TavMipmapBuffer>& buffer);
    // The refreshes after the pixels changed.
    void didChangePixels();
    // The drawable and its auxiliary drawables, those present.
    void forEachDrawablePart(const std::function<void(TavLoadContentMerger&)>& function) const;
    // After a whole-buffer undo: a drawable that no longer fits the layer is replaced by the one
    // the active tool needs; one that still fits takes the restored pixels again.
    void refitDrawableAfterBufferSwap();
    // Where an undo rewrote a tile of the layer: the drawable's copy follows, or its tile clears.
    // The operations copy plainly or into a half-packed tile.
    void followBlitInDrawable(TavStorage2& storage, TavOperation2& blit, TavOperation2& blitAndPack);
    // The BMP bytes of this layer's file in the package; null when there is none to use, with
    // the image told why.
    QByteArray readBMPDataFromURL(const QString& packageURL);
    std::optional<TavError> writeLayerToFile(const QString& url);
    static std::optional<TavError> writeFileDataToURL(const std::optional<QByteArray>& data, const QString& url);
    // The bounds a new file of the layer holds, and the tiles they are read from (none without
    // content); the layer's origin follows the file about to be written.
    struct NewFile {
        TavRect bounds;
        std::shared_ptr<TavTiledBuffer> tiles;
    };
    NewFile prepareNewFile();
    // The file bytes to write: the unreadable file's while the layer is unchanged, else encoded.
    std::optional<QByteArray> layerFileData();
    // The previous package's file to carry over for this layer; empty when it must be written.
    QString carriableOriginalFile(const QString& url, const QString& originalContentsURL) const;

    // The attachments in the order the layer shows them.
    QList<Ptr> attachments() const;
    // Takes the attachment off the graph and drops it; the image rebuilds its graph.
    void detachAttachment(Ptr& slot);

    std::shared_ptr<TavNode3> m_loadNode;
    std::shared_ptr<TavTransformable2> m_transformable;
    Ptr m_filterable;
    Ptr m_quickAdjustment;
    bool m_filtering = false;
    bool m_quickAdjusting = false;
    std::shared_ptr<TavDrawable3> m_drawable;
    // The bytes of a layer file that could not be read: until the layer changes they are written
    // to the next package (folder or zipped) unchanged, at the origin they were read at, instead
    // of an empty layer.
    std::optional<QByteArray> m_unreadableFile;
    // The file in the document's package this layer was read from or last committed to, and the
    // file the save in progress wrote; only a file still in that state is carried over.
    std::optional<TLRegularFileCopy::Identity> m_fileIdentity;
    std::optional<TLRegularFileCopy::Identity> m_writtenFileIdentity;
    QString m_blitReason;
    QImage m_thumbnail;
    bool m_sizeLocked = false;
    bool m_loadCleanedUp = false;
};
