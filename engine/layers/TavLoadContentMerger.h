#pragma once
// A content layer whose pixels live in a content buffer of its own, behind a load node: raster
// layers, the selection mask and the drawables. The buffer's level 1 holds the full-resolution
// pixels in 512 x 512 tiles; its rectangle is the layer's rectangle and its offset is where the
// tile grid starts, so moving the layer moves the grid and copies no pixel.

#include "engine/layers/TavContentMerger.h"

#include "platform/TavColor.h"

#include <QImage>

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
    // A new load node over the buffer takes the place of the old one.
    void createContentNode(const std::shared_ptr<TavMipmapBuffer>& buffer);
    void updateLoadNodeName();
    void setNameQuiet(const QString& name) override;

    std::shared_ptr<TavNode3> contentNode() const override { return m_loadNode; }
    // What the layer shows: the attachment's merge node while one is attached.
    std::shared_ptr<TavNode3> realContentNode() override;
    bool canBeTrimmed() const override { return true; }
    int transformMethod() const override { return 2; }
    TavPoint loadingOrigin() const { return m_loadingOrigin; }

    // The transform preview attached to the layer, or null.
    const std::shared_ptr<TavTransformable2>& transformable() const { return m_transformable; }
    void setTransformable(const std::shared_ptr<TavTransformable2>& transformable) { m_transformable = transformable; }

    // Documents. The dictionary adds the origin of the written bounds as "x" and "y".
    QVariantMap dictionaryValue() override;
    virtual void prepareForSaving() {}
    // The content bounds the file holds; a layer whose content no longer starts where it was
    // read is marked changed. (0, 0, 1, 1) for an empty layer.
    TavRect contentBoundsForWrite();
    // The BMP of the written bounds, and the file bytes: that BMP in an LZ4 frame.
    QByteArray BMPData();
    std::optional<QByteArray> exportLayerData();
    // Writes the layer file at the path: encoded when the layer changed or the previous package
    // lacks its file, else copied from the previous package's "Layers" folder. The change mark is
    // cleared only once the file is written; a failure is the result.
    std::optional<TavError> writeToURLOriginalContentsURL(const QString& url, const QString& originalContentsURL);
    // The previous package's file of the same name; empty without a previous package.
    static QString originalLayerURLFromLayerURLOriginalContentsURL(const QString& url, const QString& originalContentsURL);
    // The layer's file in the package folder.
    QString layerURLInPackage(const QString& packageURL) const;

    // Size: the buffer covers at least the canvas and the content; a locked size creates no tile.
    void updateSizeIfNecessary();
    // One undoable step (when the image can already undo something; whole-buffer undo when the
    // clamp cuts pixels or when forced), then the change.
    void setRectAndUpdateTilesOffsetForceFullUndo(const TavRect& rect, TavPoint offset, bool forceFullUndo);
    void doSetRectAndUpdateTilesOffset(const TavRect& rect, TavPoint offset);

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
    void copyFrom(const TavMerger& source, const ImagePtr& image) override;
    // The pixel format of new content: one channel for the selection mask.
    int contentFormat() const { return isSelectableType() ? 1 : 5; }
    std::shared_ptr<TavTiledBuffer> contentTiles() const;

    TavPoint m_loadingOrigin;

private:
    // The BMP bytes of this layer's file in the package; null when there is none to use, with
    // the image told why.
    QByteArray readBMPDataFromURL(const QString& packageURL);
    std::optional<TavError> writeLayerToFile(const QString& url);

    std::shared_ptr<TavNode3> m_loadNode;
    std::shared_ptr<TavTransformable2> m_transformable;
    // The layer file could not be read: until the layer changes, its bytes are carried over to
    // the next package unchanged, at the origin they were read at, instead of an empty layer.
    bool m_keepsUnreadableFile = false;
    bool m_loadCleanedUp = false;
};
