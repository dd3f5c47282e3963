/*
 * Shows the swatches a palette feature cuts from a picture, and lets the user load that picture
 * from a file. loadAction reads the file through pictureFromFile and gives the image to the
 * feature; it does not touch the swatches itself. They are reloaded when a refresh notification
 * arrives, through the observer set in windowDidLoad. The collection view then asks this
 * controller, its data source, for the count first and the cells after, and the cells depend on
 * that order.
 */
#include "app/shell/TLPaletteController.h"

#include "app/shell/TLImageOpenPanel.h"
#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/features/TavPaletteFeature.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/presets/TavPresetItem.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documentmodel/TLRAWFileImporter.h"
#include "model/documents/TLFileFormat.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLPopUpButtonWideBox2.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerItem.h"
#include "ui/presets/TLGenericPresetViewerLayout.h"
#include "util/TavColorAdditions.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace {
// Runs during static initialisation, so the registry can build the controller from its name alone.
[[maybe_unused]] const bool paletteControllerRegistered = TLWindowControllerRegistry::registerControllerName(
    TLPaletteController::kControllerName, [](QWidget* parent) { return std::make_unique<TLPaletteController>(parent); });

constexpr int kSwatchesHeight = 4 * 37;

}  // namespace

TLPaletteController::TLPaletteController(QWidget* parent) : TLFeatureController(parent)
{
    addRow<TLPopUpButtonWideBox2>(TavPaletteFeature::kNumberOfColorsKey, menuText("Colors:"));
    addRow<TLPopUpButtonWideBox2>(TavPaletteFeature::kStyleKey, menuText("Style:"));
    m_collectionView = new TLGenericPresetViewerCollectionView(rowsView());
    m_collectionView->setMinimumSize(kRowWidth, kSwatchesHeight);
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionViewLayout(std::make_unique<TLPaletteCollectionViewLayout>());
    const QColor background = color::qColor(color::tavloraDarkerGrayColor());
    // Qt fills a plain child widget with its palette's Window colour only while this is on.
    m_collectionView->setAutoFillBackground(true);
    QPalette palette = m_collectionView->palette();
    palette.setColor(QPalette::Window, background);
    m_collectionView->setPalette(palette);
    // Stretch 1 gives the swatches the spare height of the sheet.
    rowsLayout()->addWidget(m_collectionView, 1);
    m_loadButton = new TLButton(rowsView(), TLControlSize::Small);
    m_loadButton->setText(menuText("Load Image…"));
    connect(m_loadButton, &QAbstractButton::clicked, this, [this] { loadAction(); });
    rowsLayout()->addWidget(m_loadButton);
}

TLPaletteController::~TLPaletteController()
{
    // The callback captures this, so it must be gone before the controller is.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken));
    // The collection view is a child widget and is deleted by the base class, after the data
    // source part of this object has been destroyed; it must not keep a pointer to it.
    m_collectionView->setDataSource(nullptr);
}

QString TLPaletteController::doneButtonTitle() const { return menuText("Create"); }

// Null when no feature is set or the one set is of another type; callers check for it.
std::shared_ptr<TavPaletteFeature> TLPaletteController::paletteFeature() const { return std::dynamic_pointer_cast<TavPaletteFeature>(featurable()); }

void TLPaletteController::windowDidLoad()
{
    auto& center = *TavNotificationCenter::defaultCenter();
    // Removing first keeps a single registration if the window loads more than once; otherwise one
    // request would reload the swatches several times.
    center.removeObserver(TavObjectRef(m_observerToken));
    center.addObserverSelectorNameObject(
        TavObjectRef(m_observerToken), [this](const TavNotification&) { updateSwatches(); }, TavFeatureRefreshRequestNotification);
    updateSwatches();
}

void TLPaletteController::updateSwatches() { m_collectionView->reloadData(); }

void TLPaletteController::loadAction()
{
    QFileDialog panel(this);
    panel.setOption(QFileDialog::DontUseNativeDialog);
    // One existing file; no folder is chosen or made.
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setOption(QFileDialog::ReadOnly);
    panel.setNameFilter(image_open_panel::imageFilesNameFilter());
    if (TLModalRunner::shared().runModal(panel) != QDialog::Accepted) return;
    // Without an open image the chosen file is not even read, and no alert appears.
    if (!TavDocumentControllerInterface::currentActiveImage()) return;
    for (const QString& path : panel.selectedFiles()) {
        const std::optional<QImage> picture = pictureFromFile(path);
        // The feature is looked up after the file has been read. A file without a picture leaves
        // the feature's present image alone.
        if (const auto feature = paletteFeature(); feature && picture) feature->setImage(*picture);
    }
}

std::optional<QImage> TLPaletteController::pictureFromFile(const QString& path)
{
    QImage picture;
    if (TLFileFormat::isRAWFile(QUrl::fromLocalFile(path))) {
        auto& importer = TLRAWFileImporter::sharedInstance();
        // The completion writes to a local variable by reference, so it has to run before this
        // call returns. An empty path leaves the picture null, which leads to the alert below.
        importer.showRAWAlertWithURLJpgAllowedCompletion(path, true, [&](const QString& reached) {
            if (!reached.isEmpty()) picture = importer.imageFromRAWFileWithURL(reached);
        });
    } else {
        QImageReader reader(path);
        const QSize size = reader.size();
        // The size is asked for before the pixels are decoded, and a format that cannot tell it is
        // refused. The limit is 1,073,741,824 bytes: 20000 by 10000 needs 800,000,000 and is read,
        // 20000 by 20000 needs 1,600,000,000 and is not. The 64-bit product matters, since 30000
        // by 30000 would overflow an int.
        if (size.isValid() && qint64(size.width()) * size.height() * 4 <= kLargestPictureBytes) picture = reader.read();
    }
    if (picture.isNull()) {
        TLModalRunner::shared().runInformationAlert(this, menuText("The picture could not be loaded."), QFileInfo(path).fileName());
        return std::nullopt;
    }
    return picture;
}

void TLPaletteController::applyClicked()
{
    clearFirstResponder();
    TLFeatureController::applyClicked();
}

void TLPaletteController::cancelClicked()
{
    clearFirstResponder();
    TLFeatureController::cancelClicked();
}

qint64 TLPaletteController::numberOfSectionsInCollectionView(TLGenericPresetViewerCollectionView&) { return 1; }

qint64 TLPaletteController::collectionViewNumberOfItemsInSection(TLGenericPresetViewerCollectionView&, qint64 section)
{
    const auto feature = paletteFeature();
    // colorItems cuts the swatches for this count, and the cells then read that result through
    // lastSwatches. Without a feature the view is empty.
    return feature && section == 0 ? feature->colorItems().size() : 0;
}

TLGenericPresetViewerItem* TLPaletteController::collectionViewItemForRepresentedObjectAtIndexPath(TLGenericPresetViewerCollectionView& view,
                                                                                                   const TLIndexPath& indexPath)
{
    auto* cell = view.makeItemWithIdentifierForIndexPath(TLGenericPresetViewerItem::kIdentifier, indexPath);
    const auto feature = paletteFeature();
    if (!cell || !feature) return cell;
    // The swatches of the count just asked for; cutting again for every cell would give the same.
    const auto& swatches = feature->lastSwatches();
    // The sizes come from the layout, so the cell's drawing matches the space the layout gives it.
    if (const auto* layout = view.collectionViewLayout()) {
        cell->setItemSize(layout->itemSize());
        cell->setThumbnailSize(layout->thumbnailSize());
    }
    // The index belongs to the count given earlier; if the list has become shorter since, the cell
    // is returned without a new item.
    if (indexPath.item >= 0 && indexPath.item < swatches.size()) cell->setPresetItem(swatches[indexPath.item]);
    return cell;
}

// The interface asks for this method, but selecting a swatch has no effect here.
void TLPaletteController::collectionViewDidSelectItemsAtIndexPaths(TLGenericPresetViewerCollectionView&, const QList<TLIndexPath>&) {}

QString TLPaletteController::windowTitleForFeature() const { return menuText("Palette From Image"); }
