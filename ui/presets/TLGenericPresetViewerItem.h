#pragma once
// One cell of a preset viewer: the preset's picture on a background, a yellow 2-point frame while
// the preset is selected, and a trash can that stands in for the preset while it is dragged out of
// its view. A click on the cell selects its index path in the collection view and reports it to the
// view's controller. The cell shows no name.
//
// Cells at least twice as wide as high show the preset's big thumbnail, others the ordinary one;
// either is re-expressed in the active image's colour space (through the view's picture cache),
// and drawn again when that changes. While panel pictures are held (TLDeferredPictures)
// the picture waits.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>

#include <memory>
#include <optional>

class QLabel;
class TavNotification;
class TavPresetContainer;
class TavPresetItem;
class TLBackgroundColorView;
class TLBorderView;
class TLFirstMouseImageView;
class TLFirstMouseView;
class TLGenericPresetViewerCollectionView;
class QWidget;

class TLGenericPresetViewerItem : public QObject {
public:
    static inline const QString kIdentifier = QStringLiteral("TLGenericPresetViewerItem");
    static inline const QString kTrashImageName = QStringLiteral("LayerDeleteMac");

    // The cell's root view becomes a child of the collection view.
    explicit TLGenericPresetViewerItem(TLGenericPresetViewerCollectionView& collectionView);
    ~TLGenericPresetViewerItem() override;

    QWidget* view() const;
    TLGenericPresetViewerCollectionView& collectionView() const { return m_collectionView; }

    const std::shared_ptr<TavPresetItem>& presetItem() const { return m_presetItem; }
    // Refreshes the picture.
    void setPresetItem(const std::shared_ptr<TavPresetItem>& item);
    const std::shared_ptr<TavPresetContainer>& presetContainer() const { return m_presetContainer; }
    void setPresetContainer(const std::shared_ptr<TavPresetContainer>& container) { m_presetContainer = container; }

    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF& size);
    QSizeF thumbnailSize() const { return m_thumbnailSize; }
    void setThumbnailSize(const QSizeF& size) { m_thumbnailSize = size; }
    bool isItemSelected() const { return m_itemSelected; }
    void setItemSelected(bool selected);
    bool fullWidth() const { return m_fullWidth; }
    void setFullWidth(bool fullWidth) { m_fullWidth = fullWidth; }
    bool fitSize() const { return m_fitSize; }
    void setFitSize(bool fit) { m_fitSize = fit; }
    std::optional<QColor> backgroundColor() const;
    void setBackgroundColor(const std::optional<QColor>& color);

    // The parts of the cell, for the collection view's configuration.
    TLBackgroundColorView* backgroundView() const { return m_backgroundView; }
    TLFirstMouseImageView* itemImageView() const { return m_itemImageView; }
    QLabel* trashView() const { return m_trashView; }
    TLBorderView* selectionView() const { return m_selectionView; }

    // After the collection view placed the root view.
    void viewDidLayout() { updateFrames(); }
    void updateFrames();
    void updateViews();
    void updateThumbnail();
    void handleClickGesture();
    void presetGroupSelection(const TavNotification& notification);
    void colorProfileChanged(const TavNotification&) { updateThumbnail(); }
    // The picture held back while panel pictures were held (TLDeferredPictures), drawn now.
    void drawHeldPicture();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void viewDidLoad();
    // Picture, background and trash placed for the root size.
    void placeSubviews(const QSizeF& size);
    QRectF fittedPictureRect(const QSizeF& size) const;

    TLGenericPresetViewerCollectionView& m_collectionView;
    // A TLFirstMouseView, held as a plain view: it is compared while it is being destroyed.
    QPointer<QWidget> m_view;
    TLBackgroundColorView* m_backgroundView = nullptr;
    TLFirstMouseImageView* m_itemImageView = nullptr;
    QLabel* m_trashView = nullptr;
    TLBorderView* m_selectionView = nullptr;

    std::shared_ptr<TavPresetItem> m_presetItem;
    std::shared_ptr<TavPresetContainer> m_presetContainer;
    QSizeF m_itemSize;
    QSizeF m_thumbnailSize;
    bool m_itemSelected = false;
    bool m_fullWidth = false;
    bool m_fitSize = false;
    // The frame last applied to the root view.
    QRect m_oldFrame;
    QSizeF m_pictureSize;
    bool m_pictureHeld = false;
    bool m_pressed = false;
};
