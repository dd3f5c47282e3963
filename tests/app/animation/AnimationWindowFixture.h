/*
 * Prepares a fresh 96 × 64 document with an empty root, so a test decides exactly which layers
 * count as animation frames. Tests add layers and set properties or settings first, then call
 * openWindow and drive the strip through the accessors. Frame numbers here leave out the padding
 * items of the strip, and the helpers add that offset. TearDown destroys the animation window
 * before the main window it was built on.
 */
#pragma once
// The main window with a small picture whose root holds only the layers a test makes, and the
// animation window over it, on the virtual clock.

#include "tests/app/shell/MainWindowFixture.h"

#include "app/animation/TLAnimationWindowController.h"
#include "ui/controls/TLPopover.h"
#include "ui/controls/TLPopoverWindow.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"

class AnimationWindowTest : public MainWindowTest {
protected:
    static constexpr int kPictureWidth = 96;
    static constexpr int kPictureHeight = 64;

    // SetUp makes the document itself, because the picture size settings have to be stored before
    // newDocument runs.
    bool startsWithDocument() const override { return false; }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        TLSettings::setIntegerForKey(kPictureWidth, TLSettingNewImageWidth);
        TLSettings::setIntegerForKey(kPictureHeight, TLSettingNewImageHeight);
        controller->newDocument();
        tick(0.25);
        image = controller->activeImage();
        ASSERT_TRUE(image);
        const auto root = image->rootLayers();
        // Walks a copy of the list, since detaching changes the root's own array during the loop.
        for (const auto& merger : QList(root->mergersArray())) root->detachMerger(merger);
    }
    void TearDown() override
    {
        // The window was constructed on the main window, so it goes first, while that one still
        // exists.
        animation.reset();
        settle();
        MainWindowTest::TearDown();
    }

    // A layer filling the picture with the colour, on top of the group (the root when none).
    std::shared_ptr<TavMerger> addFrame(const TavColor& color, const std::shared_ptr<TavGroupMerger>& parent = nullptr)
    {
        auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(
            image, TavRect(0, 0, kPictureWidth, kPictureHeight), color, 5);
        attach(layer, parent);
        return layer;
    }
    std::shared_ptr<TavGroupMerger> group()
    {
        auto made = TavMerger::createWithImage<TavLayersGroup>(image);
        attach(made, nullptr);
        return made;
    }
    void attach(const std::shared_ptr<TavMerger>& merger, const std::shared_ptr<TavGroupMerger>& parent)
    {
        const auto into = parent ? parent : std::static_pointer_cast<TavGroupMerger>(image->rootLayers());
        // The index equal to the current count is one past the last merger, which puts the new one
        // on top.
        into->attachMergerAtIndex(merger, into->numberOfMergers());
        image->invalidateGraph();
    }
    // Frames of the colours, bottom first, the first one active.
    QList<std::shared_ptr<TavMerger>> frames(const QList<TavColor>& colors)
    {
        QList<std::shared_ptr<TavMerger>> made;
        for (const TavColor& color : colors) made.append(addFrame(color));
        // Takes the first element unconditionally, so the colour list must not be empty.
        image->layers().activateMerger(made.first());
        return made;
    }
    static TavColor gray(double value) { return TavColor(value, value, value, 1); }

    void openWindow()
    {
        // A failed ASSERT here leaves only this helper, and the calling test runs on. Tests that
        // open several windows reset the previous one first.
        animation = std::make_unique<TLAnimationWindowController>(window);
        animation->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(animation.get()));
        tick(0.05);
    }
    TLAnimationFrameCollectionView& strip() const { return *animation->framesCollectionView(); }
    // The strip's item showing the frame.
    QWidget* itemOfFrame(int frameIndex) const { return strip().itemAtIndexPath(frameIndex + int(animation->numberOfPaddingFrames())); }
    // Gives -1 when the active layer is not among the frames, for example a layer inside a group.
    int activeFrame() const { return int(animation->rootMergers().indexOf(image->activeLayer())); }
    static float animationOpacity(const std::shared_ptr<TavMerger>& merger)
    {
        return merger->properties()->floatForKey(TavMerger::kAnimationOpacityKey);
    }
    static void setProperty(const std::shared_ptr<TavMerger>& merger, const QString& key, float value)
    {
        merger->properties()->setFloatForKey(value, key);
    }

    std::shared_ptr<TavImage3> image;
    std::unique_ptr<TLAnimationWindowController> animation;
};
