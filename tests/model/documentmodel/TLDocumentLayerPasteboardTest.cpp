// Copy Layers and Paste Layers across open documents: menu titles, when pasting is possible, and
// what is pasted.

#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLDocumentLayerPasteboard.h"
#include "engine/layers/TavMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"
#include "tests/model/documentmodel/DocumentTestSupport.h"

namespace doctest {
namespace {

// The helpers set up a source document, force a selection without going through the user
// interface, and reach the pasteboard. The pasteboard belongs to the controller and not to a
// document, which is why a copy made in one document can be pasted in another.
class TLDocumentLayerPasteboardTest : public DocumentFixture {
protected:
    using MergerPtr = TavImage3::MergerPtr;

    // An active document with two raster layers and a group holding a third.
    std::shared_ptr<TLDocument> openSource()
    {
        const auto document = controller()->openUntitledDocumentAndDisplayError({{TLDocument::TLDocumentPresetBackground, 4}}, true);
        const auto image = document->image();
        image->layers().addLayersGroup();
        return document;
    }
    // Writes the flag on every merger, not just the listed ones, so an earlier selection is
    // dropped and an empty list deselects everything.
    static void select(const std::shared_ptr<TavImage3>& image, const TavImage3::MergerList& mergers)
    {
        for (const auto& merger : image->layers().allMergers()) {
            // The delegate and notifications are off only around the write, so nothing reacts to a
            // half-changed selection. Each disable needs its enable, or later changes to the
            // merger would go unreported.
            merger->properties()->disableDelegateAndNotifications();
            merger->properties()->setBoolForKey(mergers.contains(merger), QStringLiteral("selected"));
            merger->properties()->enableDelegateAndNotifications();
        }
    }
    static MergerPtr group(const std::shared_ptr<TavImage3>& image)
    {
        for (const auto& merger : image->layers().allMergers()) {
            // The root layers object is left out by comparing addresses, so that it is not taken
            // for the added group.
            if (merger->isGroupMergerType() && merger.get() != static_cast<TavMerger*>(image->rootLayers().get())) return merger;
        }
        return nullptr;
    }
    TLDocumentLayerPasteboard& pasteboard() { return controller()->layerPasteboard(); }
};

TEST_F(TLDocumentLayerPasteboardTest, TitlesFollowTheSelection)
{
    EXPECT_FALSE(pasteboard().canPasteLayers());
    EXPECT_EQ(pasteboard().pasteMenuTitle(), QStringLiteral("Paste Layers"));

    const auto source = openSource();
    const auto image = source->image();
    const auto layers = image->layers().allLayers();
    // The "two layers" case needs first() and last() to be different layers, so the test stops
    // here if they are not.
    ASSERT_EQ(layers.size(), 2);
    ASSERT_TRUE(group(image));
    // One item gives the singular title of its kind. Two items give the plural, and a layer with a
    // group counts as layers.
    const struct {
        const char* what;
        TavImage3::MergerList selection;
        QString copy, paste;
    } cases[] = {
        {"group", {group(image)}, "Copy Group", "Paste Group"},
        {"layer", {layers.first()}, "Copy Layer", "Paste Layer"},
        {"layer and group", {layers.first(), group(image)}, "Copy Layers", "Paste Layers"},
        {"two layers", {layers.first(), layers.last()}, "Copy Layers", "Paste Layers"},
    };
    // The cases share one pasteboard, so each copy has to replace the one before: "Paste Group"
    // from the first case must become "Paste Layer" in the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(image, c.selection);
        EXPECT_TRUE(pasteboard().canCopySelectedLayers());
        EXPECT_EQ(pasteboard().copyMenuTitle(), c.copy);
        pasteboard().copySelectedLayers();
        EXPECT_TRUE(pasteboard().canPasteLayers());
        EXPECT_EQ(pasteboard().pasteMenuTitle(), c.paste);
    }
    // Copying with nothing selected empties the pasteboard.
    select(image, {});
    EXPECT_FALSE(pasteboard().canCopySelectedLayers());
    EXPECT_EQ(pasteboard().copyMenuTitle(), QStringLiteral("Copy Layers"));
    // The copy runs although it is reported as not possible. The last case left two layers on the
    // pasteboard, so the checks below show that they were dropped.
    pasteboard().copySelectedLayers();
    EXPECT_FALSE(pasteboard().canPasteLayers());
    EXPECT_EQ(pasteboard().pasteMenuTitle(), QStringLiteral("Paste Layers"));
}

TEST_F(TLDocumentLayerPasteboardTest, PasteNeedsTheSourceAndEveryCopiedLayer)
{
    const auto source = openSource();
    const auto image = source->image();
    const auto copied = image->layers().allLayers().last();
    select(image, {copied});
    pasteboard().copySelectedLayers();
    ASSERT_TRUE(pasteboard().canPasteLayers());

    // Deleting the copied layer disables pasting; undoing the deletion enables it again.
    image->layers().deleteSelectedLayers();
    // The variable copied still refers to the layer, so the answer depends on the layer being in
    // its image and not on the object being alive.
    EXPECT_FALSE(pasteboard().canPasteLayers());
    // Nothing is copied again before the next check, so the pasteboard must have kept its
    // reference while pasting was impossible.
    image->undoManager()->undo();
    EXPECT_TRUE(pasteboard().canPasteLayers());
    EXPECT_EQ(pasteboard().pasteMenuTitle(), QStringLiteral("Paste Layer"));

    // Closing the source disables it.
    source->close();
    // The test still holds the source, so it is the closing, not the destruction, that ends
    // pasting. The title returns to the plural although a single layer was copied.
    EXPECT_FALSE(pasteboard().canPasteLayers());
    EXPECT_EQ(pasteboard().pasteMenuTitle(), QStringLiteral("Paste Layers"));
}

TEST_F(TLDocumentLayerPasteboardTest, PastesTheLayersAsTheyAreNowIntoTheActiveDocument)
{
    const auto source = openSource();
    const auto image = source->image();
    const auto copied = image->layers().allLayers().last();
    select(image, {copied});
    pasteboard().copySelectedLayers();
    // A change after copying shows in what is pasted.
    copied->setName(QStringLiteral("Renamed"));

    // Into the same document: a duplicate.
    const int before = int(image->layers().allLayers().size());
    // pasteLayers() takes no target. The source is still the active document here, so the copy
    // lands beside its original.
    pasteboard().pasteLayers();
    EXPECT_EQ(image->layers().allLayers().size(), before + 1);

    // Into another document.
    const auto target = controller()->openUntitledDocumentAndDisplayError({{TLDocument::TLDocumentPresetBackground, 6}}, true);
    // The paste below goes to whichever document is active, so this must hold first, or the layer
    // would land in the source again.
    ASSERT_EQ(controller()->activeDocument(), target);
    ASSERT_TRUE(pasteboard().canPasteLayers());
    pasteboard().pasteLayers();
    const auto layers = target->image()->layers().allLayers();
    // One layer comes from the preset and one from the paste. The count also guards last() below.
    ASSERT_EQ(layers.size(), 2);
    // Only the start of the name is compared, so an ending added by the paste is accepted.
    EXPECT_TRUE(layers.last()->name().startsWith(QStringLiteral("Renamed")));
    EXPECT_TRUE(target->image()->undoManager()->canUndo());
}

}  // namespace
}  // namespace doctest
