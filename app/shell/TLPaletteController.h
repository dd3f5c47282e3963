#pragma once
// The palette-from-a-photo sheet: the count and style rows, the swatches the feature cuts from the
// loaded picture (reloaded on every refresh request of the feature), and the button that loads a
// picture. A camera RAW file is developed after the RAW question; any other file is decoded within
// the allocation limit of the largest image. A file that gives no picture is reported and changes
// nothing. Create adds the swatches as a colour group. Main thread only.

#include "app/shell/TLFeatureController.h"
#include "ui/presets/TLGenericPresetViewerDataSource.h"

#include <QImage>

#include <optional>

class TavPaletteFeature;
class TLButton;
class TLGenericPresetViewerCollectionView;

class TLPaletteController : public TLFeatureController, public TLGenericPresetViewerDataSource {
public:
    static inline const QString kControllerName = QStringLiteral("TLPaletteController");
    // The largest picture decoded for a palette, in bytes of RGBA pixels.
    static constexpr qint64 kLargestPictureBytes = qint64(16384) * 16384 * 4;

    explicit TLPaletteController(QWidget* parent = nullptr);
    ~TLPaletteController() override;

    std::shared_ptr<TavPaletteFeature> paletteFeature() const;
    TLGenericPresetViewerCollectionView* collectionView() const { return m_collectionView; }
    TLButton* loadButton() const { return m_loadButton; }

    // The open panel, then each chosen file as the palette's picture.
    void loadAction();
    // The picture of one file; none, after an alert, for a file that is no readable picture.
    std::optional<QImage> pictureFromFile(const QString& path);
    void updateSwatches();

    void applyClicked() override;
    void cancelClicked() override;

    qint64 numberOfSectionsInCollectionView(TLGenericPresetViewerCollectionView& view) override;
    qint64 collectionViewNumberOfItemsInSection(TLGenericPresetViewerCollectionView& view, qint64 section) override;
    TLGenericPresetViewerItem* collectionViewItemForRepresentedObjectAtIndexPath(TLGenericPresetViewerCollectionView& view,
                                                                                const TLIndexPath& indexPath) override;
    void collectionViewDidSelectItemsAtIndexPaths(TLGenericPresetViewerCollectionView& view, const QList<TLIndexPath>& indexPaths) override;

protected:
    QString windowTitleForFeature() const override;
    QString doneButtonTitle() const override;
    void windowDidLoad() override;

private:
    TLGenericPresetViewerCollectionView* m_collectionView = nullptr;
    TLButton* m_loadButton = nullptr;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
