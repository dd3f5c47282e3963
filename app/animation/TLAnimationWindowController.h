#pragma once
// The animation window: the enabled top-level layers and groups of the active picture (masks
// aside) are the frames of an animation, bottom first, shown as a strip of thumbnails that
// follows the document's active layer. A frame is shown on the canvas by the layers' animation
// opacity (1 for the current frame, 0 for hidden ones, a fraction for the onion skin around the
// current frame) and is the document's active layer; nothing is copied. Scrolling the strip steps
// through the frames; Play shows them in turn at the chosen rate (forward, or back and forth),
// each for its duration in ticks, while the processing manager takes no new gestures. A right
// click on a frame opens its options; the settings button opens the playback and onion-skin
// settings, edited as a feature of the active image while the popover is open. Closing the window
// shows every frame again. Main thread only.

#include "app/animation/TLAnimationFrameCollectionView.h"
#include "app/animation/TLAnimationFrameViewModel.h"
#include "app/animation/TLAnimationOptionsViewController.h"
#include "app/animation/TLFrameOptionsViewController.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class TavMerger;
class TavNotificationCenter;
class TavProperties;
class TavProperty;
class TavTimer;
class TLAnimationWindowController;
class TLButton;
class TLPopover;

class TLAnimationWindowControllerDelegate {
public:
    virtual ~TLAnimationWindowControllerDelegate() = default;
    // The window is closing (by its close button too): the owner forgets it.
    virtual void animationWindowControllerWillClose(TLAnimationWindowController& controller) = 0;
};

class TLAnimationWindowController : public QWidget,
                                    public TLAnimationFrameCollectionViewDataSource,
                                    public TLAnimationFrameCollectionViewDelegate,
                                    public TLAnimationFrameCollectionViewTouchDelegate {
public:
    static inline const QString kControllerName = QStringLiteral("TLAnimationWindowController");
    static inline const QString kPaddingItemIdentifier = QStringLiteral("TLAnimationPaddingCollectionViewItem");
    static inline const QString kFrameItemIdentifier = QStringLiteral("TLAnimationFrameCollectionViewItem");

    using MergerPtr = std::shared_ptr<TavMerger>;

    // Loads the window: settings, strip, frames, observers and the button row.
    explicit TLAnimationWindowController(QWidget* parent = nullptr);
    // Every frame fully visible again; the processing manager takes gestures again.
    ~TLAnimationWindowController() override;

    void setDelegate(TLAnimationWindowControllerDelegate* delegate) { m_delegate = delegate; }

    // Outlets.
    TLAnimationFrameCollectionView* framesCollectionView() const { return m_framesCollectionView; }
    QWidget* container() const { return m_container; }
    TLButton* playPauseButton() const { return m_playPauseButton; }
    TLButton* addFrameButton() const { return m_addFrameButton; }
    TLButton* settingsButton() const { return m_settingsButton; }

    // State.
    const QList<MergerPtr>& rootMergers() const { return m_rootMergers; }
    const std::vector<TLAnimationFrameViewModel>& frameViewModels() const { return m_frameViewModels; }
    unsigned numberOfPaddingFrames() const { return m_numberOfPaddingFrames; }
    unsigned framesPerSecond() const { return m_framesPerSecond; }
    bool autoreverse() const { return m_autoreverse; }
    bool onionSkinEnabled() const { return m_onionSkinEnabled; }
    double onionSkinOpacity() const { return m_onionSkinOpacity; }
    unsigned numberOfOnionSkinFrames() const { return m_numberOfOnionSkinFrames; }
    bool isPlaying() const;
    const std::shared_ptr<TLPopover>& frameOptionsPopover() const { return m_frameOptionsPopover; }
    const std::shared_ptr<TLPopover>& animationSettingsPopover() const { return m_animationSettingsPopover; }
    TLFrameOptionsViewController* frameOptionsViewController() const { return m_frameOptionsViewController; }
    TLAnimationOptionsViewController* animationOptionsViewController() const { return m_animationOptionsViewController; }

    // Window and data.
    void initializeSettings();
    void configureCollectionView();
    void updateDataSource();
    void initializeAnimationFrames();
    void fullRefresh();
    void layersChanged() { fullRefresh(); }
    void canvasChanged() { fullRefresh(); }
    bool isPaddingIndexPath(int index) const;
    // The top-level ancestor of the document's active layer; none without a single active layer.
    MergerPtr activeRootMerger() const;

    // Data source and delegates of the strip.
    int collectionViewNumberOfItemsInSection(TLAnimationFrameCollectionView& view) override;
    QWidget* collectionViewItemForRepresentedObjectAtIndexPath(TLAnimationFrameCollectionView& view, int index) override;
    QList<int> collectionViewShouldSelectItemsAtIndexPaths(TLAnimationFrameCollectionView& view, const QList<int>& indexes) override;
    void collectionViewDidSelectItemsAtIndexPaths(TLAnimationFrameCollectionView& view, const QList<int>& indexes) override;
    void collectionViewDidScroll(TLAnimationFrameCollectionView& view) override;
    void collectionViewRightMouseDownItemAtIndexPath(TLAnimationFrameCollectionView& view, std::optional<int> index) override;

    // Selection.
    void selectedLayerChanged();
    void updateSelection() { updateSelectionAnimated(true); }
    void updateSelectionAnimated(bool animated);
    void updateSelectedFrameWithPath(std::optional<int> index);

    // Playback and onion skin.
    void togglePlayPause();
    void stopAnimation();
    void resetOnionSkinFrames();
    void restoreMergersState();

    // Commands and popovers.
    void didRequestAddingNewFrame();
    void requestAddingNewLayer();
    void didRequestAnimationSettings();
    void popoverDidClose(const TLPopover& popover);
    void closePopovers();
    void propertyValueChanged(const TavProperty& property);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The strip's resizes set the padding again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Which frame playback shows and for how many more ticks, and which way it goes.
    struct PlaybackState {
        int index = 0;
        unsigned remainingTicks = 0;
        bool forward = true;
    };

    void windowWillClose();
    std::unique_ptr<TavTimer> scheduledAnimationTimer();
    void animationTick();
    // The next frame to show, skipping frames shown in every frame; false when there is none.
    bool stepPlayback();
    std::shared_ptr<TLPopover> createAnimationSettingsPopoverWithProperties(const std::shared_ptr<TavProperties>& properties);
    std::shared_ptr<TLPopover> createFrameSettingsPopoverWithMerger(const MergerPtr& merger);
    std::shared_ptr<TLPopover> makePopover(QWidget* content);
    void setShowsPause(bool pause);
    bool documentAllowsCommands() const;
    int indexOfFrame(const MergerPtr& merger) const;
    void updatePlayEnabled();
    // The canvas again in full: deferred while a processing pass runs, at once otherwise.
    static void fullRefreshCanvas();
    static void refreshCanvasSynchronously();

    TLAnimationWindowControllerDelegate* m_delegate = nullptr;
    TLAnimationFrameCollectionView* m_framesCollectionView = nullptr;
    QWidget* m_container = nullptr;
    QWidget* m_optionsView = nullptr;
    TLButton* m_playPauseButton = nullptr;
    TLButton* m_addFrameButton = nullptr;
    TLButton* m_settingsButton = nullptr;
    QImage m_playImage;
    QImage m_pauseImage;

    QList<MergerPtr> m_rootMergers;
    std::vector<TLAnimationFrameViewModel> m_frameViewModels;
    unsigned m_numberOfPaddingFrames = 0;
    unsigned m_framesPerSecond = 15;
    bool m_autoreverse = false;
    bool m_onionSkinEnabled = false;
    double m_onionSkinOpacity = 0.3;
    unsigned m_numberOfOnionSkinFrames = 3;
    std::unique_ptr<TavTimer> m_animationTimer;
    PlaybackState m_playback;
    bool m_selectionUpdating = false;
    bool m_closed = false;
    std::shared_ptr<TLPopover> m_frameOptionsPopover;
    std::shared_ptr<TLPopover> m_animationSettingsPopover;
    QPointer<TLFrameOptionsViewController> m_frameOptionsViewController;
    QPointer<TLAnimationOptionsViewController> m_animationOptionsViewController;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
    // The active document's centre at load, which tells of canvas changes.
    std::weak_ptr<TavNotificationCenter> m_canvasCenter;
};
