#pragma once
// The selection of one document: it makes the selection mask layer (the image's selectable)
// when first needed, writes it into the package and the document dictionary while something is
// selected, and carries the selection commands of the menus and panels with their validation:
// select all, deselect, invert, reselect, alpha to selection, the modify commands, the display
// modes, and transforming the selection through the free transform tool. Main thread only.

#include "engine/layers/TavSelectableDelegate.h"
#include "platform/TavError.h"
#include "platform/TavGeometry.h"
#include "util/TavGeomTypes.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TavFileWrapper;
class TavImage3;
class TavLoadContentMerger;
class TavMerger;
class TavSelectable;
class TavStorage2;
class TavTimer;

class TavImageSelect : public std::enable_shared_from_this<TavImageSelect>, public TavSelectableDelegate {
public:
    // Makes the selection mask unless the image is a brush preview.
    static std::shared_ptr<TavImageSelect> createWithImage(const std::shared_ptr<TavImage3>& image);
    // The selection mask read from the document's "selection" entry, its loaded mask selected
    // again through the selection pipeline.
    static std::shared_ptr<TavImageSelect> createWithDictionaryImage(const QVariantMap& dictionary, const std::shared_ptr<TavImage3>& image);
    ~TavImageSelect() override;

    std::shared_ptr<TavImage3> image() const { return m_image.lock(); }
    std::shared_ptr<TavSelectable> selectable() const;
    // An image-sized clear mask named "Selectable", placed as the active raster layer when there
    // is one; nothing for a brush preview or when the image has one.
    void addSelectableIfNecessary();
    // The mask stays once made.
    void deleteSelectable() {}
    void cleanup();

    // ---- Storage ----------------------------------------------------------------------------
    // The mask's dictionary form; the image writes it as "selection" only while hasSelection.
    QVariantMap dictionaryValue() const;
    // "<package>/Selection/<identifier>.bmp.lz4" while something is selected, else nothing. The
    // written mask is added to `written` for the image to clear its change mark once the save is
    // committed. A failure is the result, with the earlier ones beneath it.
    std::optional<TavError> writeToURLOriginalContentsURL(const QString& url, const QString& originalContentsURL,
                                                          QList<std::shared_ptr<TavLoadContentMerger>>& written);
    std::optional<TavError> writeToFileWrapper(TavFileWrapper& package, QList<std::shared_ptr<TavLoadContentMerger>>& written);
    struct Folder {
        QString url;
        std::optional<TavError> error;
    };
    static Folder createSelectionSubdirectory(const QString& url);
    static std::shared_ptr<TavFileWrapper> createSelectionFileWrapperIfNecessary(TavFileWrapper& package);

    // ---- Queries ----------------------------------------------------------------------------
    bool hasSelection() const;
    // Where the mask's full-resolution value at the point is one half or more.
    bool isPixelSelectedAtLocation(TavPoint location) const;
    bool isTransforming() const { return m_transforming; }
    bool isMarchingAntsVisible() const;
    bool isQuickMaskVisible() const;
    bool isNoneVisible() const;

    // ---- Commands (TavImageSelectCommands.cpp) ----------------------------------------------
    bool canSelectAll() const { return true; }
    bool canDeselect() const { return hasSelection(); }
    bool canInvert() const { return hasSelection(); }
    bool canReselect() const;
    bool canAlphaToSelection() const;
    bool canMergedAlphaToSelection() const { return true; }
    bool canChangeSelection() const { return hasSelection(); }
    void selectAll();
    void deselect();
    void invert();
    void reselect();
    // Combine modes 1 New, 2 Add, 3 Subtract, 4 Intersect; the mode stays set on the mask.
    void alphaToSelection(int mode);
    void alphaToSelectionNew() { alphaToSelection(1); }
    void alphaToSelectionAdd() { alphaToSelection(2); }
    void alphaToSelectionSubtract() { alphaToSelection(3); }
    void alphaToSelectionIntersect() { alphaToSelection(4); }
    void mergedAlphaToSelection(int mode);
    void mergedAlphaToSelectionNew() { mergedAlphaToSelection(1); }
    void mergedAlphaToSelectionAdd() { mergedAlphaToSelection(2); }
    void mergedAlphaToSelectionSubtract() { mergedAlphaToSelection(3); }
    void mergedAlphaToSelectionIntersect() { mergedAlphaToSelection(4); }
    // The layers panel's form: the one layer, always a new selection.
    void alphaToSelectionForMerger(const std::shared_ptr<TavMerger>& merger);
    // The magic wand at a document point, sampling the selected layers (1), the whole visible
    // picture (2), the reference layers (3) or the active layer and everything below it (4); any
    // other sample as 1. Without an active layer everything is selected.
    void selectMagicWandAtPoint(TavPoint location, float tolerance, bool contiguous, int edge, int sample);
    void expandWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    void contractWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    void smoothWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    void borderWithRadius(int radius);
    void blurWithRadius(int radius);
    void sharpen();
    // Start the feature that asks for the radius, as a modal sheet.
    void expandSelection();
    void contractSelection();
    void smoothSelection();
    void borderSelection();
    void blurSelection();

    // Display modes: marching ants; the quick mask and none are toggles back to marching ants.
    void showMarchingAnts();
    void showQuickMask();
    void showNone();
    // Keeps the quick mask out of a render: stored when shown and switched to marching ants,
    // shown again by restore when it was shown at the last store.
    void storeQuickMask();
    void restoreQuickMask();

    // Editing helpers of the shape-selection tools, forwarded to the active tool.
    std::optional<QVariantMap> oldEditingHelpersDictionary() const override;
    std::optional<QVariantMap> editingHelpersDictionary() const override;
    void setEditingHelpersFromDictionary(const QVariantMap& dictionary) override;
    void removeEditingHelpersIfNecessary() override;

    // ---- Transform selection (TavImageSelectTransform.cpp) ----------------------------------
    void transform();
    void transformRotate90Right();
    void transformRotate90Left();
    void transformRotate180();
    void transformFlipHorizontal();
    void transformFlipVertical();
    void startSpecialTransform();
    void endSpecialTransformWithUndoTitle(const QString& title);
    bool specialTransforming() const { return m_specialTransforming; }
    // The transform tool's session on the selection.
    void startTransforming();
    // Moves the mask preview; the ants are traced again once the matrix rests for 0.1 s.
    void setTransformablePerspectiveTransform(const TavPerspectiveTransform& transform);
    const TavPerspectiveTransform& currentPerspectiveTransform() const { return m_currentPerspectiveTransform; }
    void updateMarchingAntsAction();
    // Renders the transformed mask into the layer as one undo step.
    void applyTransformingWithUndoTitle(const QString& title);
    // The same behind a progress sheet; the caller's completion runs after it, also when this
    // selection no longer exists by then.
    void applyTransformingWithUndoTitleCompletion(const QString& title, const std::function<void()>& completion);
    void endTransforming();
    static constexpr double kAntsRetraceDelay = 0.1;

private:
    TavImageSelect() = default;
    void installSelectable(const std::shared_ptr<TavSelectable>& selectable);
    void selectFromStorageModeMask(const std::shared_ptr<TavStorage2>& storage, int mode, bool mask);
    void runSpecialTransform(const std::function<void(class TavImageSelectTools&)>& operation, const QString& title);

    std::weak_ptr<TavImage3> m_image;
    bool m_transforming = false;
    bool m_specialTransforming = false;
    TavPerspectiveTransform m_currentPerspectiveTransform;
    std::unique_ptr<TavTimer> m_transformAntsTimer;
    bool m_restoreQuickMask = false;
};
