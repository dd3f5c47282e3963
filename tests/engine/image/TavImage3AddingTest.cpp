// Adding layers: where a new layer goes, its masking and name, duplicates and pastes, one undo
// step per add, and the refusal of image files too large to decode.

#include "LayerTreeFixture.h"

#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/text/TavTextLayer.h"
#include "platform/TavLocalization.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

namespace {

using AddingLayers = LayerTreeTest;

TEST_F(AddingLayers, InsertionPointFollowsTheTopmostSelectedLayer)
{
    // With nothing but the root in the document, the new layer becomes a direct child of the root
    // and also the active layer. The later cases rely on activation because the active layer
    // steers where the next add goes.
    const auto first = image->layers().addEmptyLayer();
    EXPECT_EQ(first->groupMerger(), image->rootLayers().get());
    EXPECT_EQ(image->activeLayer(), first);

    // An active open group takes the new layer inside itself, above its existing children, so
    // "inOpen" ends up below it.
    const auto open = group("open");
    layer("inOpen", open);
    image->layers().activateMerger(open);
    const auto intoOpen = image->layers().addEmptyLayer();
    EXPECT_EQ(open->topMostMerger(), intoOpen);

    // A group made with false as its third argument is treated as one closed entry. The new layer
    // goes into the closed group's parent at the group's index plus one. The layer "top" sits
    // above the group, which keeps that slot distinct from the top of the stack.
    const auto closed = group("closed", nullptr, false);
    layer("top");
    image->layers().activateMerger(closed);
    const auto aboveClosed = image->layers().addEmptyLayer();
    EXPECT_EQ(aboveClosed->groupMerger(), image->rootLayers().get());
    EXPECT_EQ(aboveClosed->indexInGroup(), closed->indexInGroup() + 1);

    // Without a selection there is no anchor to follow, so the top of the root is used.
    image->layers().deselectLayers();
    const auto onTop = image->layers().addEmptyLayer();
    EXPECT_EQ(onTop, image->rootLayers()->topMostMerger());
}

TEST_F(AddingLayers, PlainLayerUnderAClippingMaskBecomesOne)
{
    // The new layer slips in at index 1, between "base" at 0 and "clip", which moves up to 2. It
    // takes over masking value 3, since a plain layer in that slot would come between the clip and
    // the base it belongs to.
    const auto base = layer("base");
    const auto clip = layer("clip");
    setMasking(clip, 3);
    image->layers().activateMerger(base);
    const auto added = image->layers().addEmptyLayer();
    EXPECT_EQ(added->indexInGroup(), 1);
    EXPECT_EQ(masking(added), 3);

    // The same anchor gives a different result for a group, which keeps masking value 1 even
    // directly below clipped layers.
    image->layers().activateMerger(base);
    EXPECT_EQ(masking(image->layers().addEmptyGroup()), 1);
}

TEST_F(AddingLayers, AdjustmentLandsAboveTheAnchorsMasks)
{
    // The anchor is "base" at index 0, but the two layers with masking value 2 above it belong to
    // it. The adjustment therefore skips both and lands at index 3. Index 1 would separate the
    // masks from their layer.
    const auto base = layer("base");
    setMasking(layer("mask1"), 2);
    setMasking(layer("mask2"), 2);
    layer("top");
    image->layers().activateMerger(base);
    const auto adjustment = TavMerger::createWithImage<TavBriConAdjustment>(image);
    ASSERT_EQ(image->layers().addAdjustmentWithName(adjustment, QStringLiteral("Levels")), adjustment);
    EXPECT_EQ(rootNames(), (QStringList{"base", "mask1", "mask2", "Levels", "top"}));
    EXPECT_EQ(image->activeLayer(), adjustment);
    EXPECT_EQ(undoTitle(), QStringLiteral("Add Levels"));
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(AddingLayers, RasterLayersAreNumberedByContentLayers)
{
    // The raster layer and the text layer count as two, while the group adds nothing, so the next
    // number is 3. Counting all entries would give 4.
    layer("one");
    attach(TavMerger::createWithImage<TavTextLayer>(image), nullptr);
    group("g");
    const auto added = image->layers().addEmptyLayer();
    EXPECT_EQ(added->name(), TavLocalization::tr("Layers", "Layer %@").replace(QStringLiteral("%@"), QStringLiteral("3")));
}

TEST_F(AddingLayers, DuplicatesCountFromTheCopyBaseName)
{
    const auto source = layer("Sky");
    // The source is switched off to show that a duplicate comes out enabled whatever the source's
    // state, while the source itself stays disabled.
    source->properties()->setBoolForKey(false, QStringLiteral("enabled"));
    const QString base = QStringLiteral("Sky ") + TavLocalization::tr("Layers", "copy");
    image->layers().duplicateLayer(source);
    EXPECT_EQ(rootNames().last(), base);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "DuplicateLayer"));
    EXPECT_TRUE(image->rootLayers()->topMostMerger()->isEnabled());
    EXPECT_FALSE(source->isEnabled());
    image->layers().duplicateLayer(source);
    const auto second = image->layers().mergerWithIdentifier(image->activeLayer()->identifier());
    EXPECT_EQ(second->name(), base + QStringLiteral(" 2"));
    // Duplicating a copy continues the series from the shared base name: "copy 2" leads to "copy
    // 3", not to a second "copy" suffix.
    image->layers().duplicateLayer(second);
    EXPECT_EQ(image->activeLayer()->name(), base + QStringLiteral(" 3"));
}

TEST_F(AddingLayers, DuplicatingAGroupWithItsChildCopiesTheGroupOnce)
{
    const auto g = group("g");
    const auto child = layer("child", g);
    // The child is selected along with its parent, so it is already part of the group's copy. The
    // total of four is two groups with one child each; copying the child separately as well would
    // make five.
    g->select();
    child->select();
    image->layers().duplicateSelectedLayers();
    EXPECT_EQ(image->rootLayers()->numberOfMergers(), 2);
    EXPECT_EQ(image->layers().allMergers().size(), 4);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(AddingLayers, PasteFromAnotherDocumentKeepsNamesAsOneStep)
{
    const auto other = TavImage3::createWithSize({64, 64});
    const auto sourceLayer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(other, TavRect(0, 0, 8, 8), TavColor(1, 0, 0, 1), 5);
    sourceLayer->setName(QStringLiteral("Pasted"));
    other->rootLayers()->attachMergerAtIndex(sourceLayer, 0);
    layer("a");
    layer("b");
    // The identifier "gone" matches no layer in the source document. It is skipped without
    // stopping the paste, and the found layer keeps its plain name with no copy suffix.
    image->layers().pasteLayersWithIdentifiersAndSourceImage({sourceLayer->identifier(), QStringLiteral("gone")}, other);
    EXPECT_EQ(rootNames(), (QStringList{"a", "Pasted", "b"}));
    EXPECT_EQ(undoTitle(), QStringLiteral("Paste Layers"));
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(AddingLayers, EachAddIsOneNamedStepAndNoneWhileTyping)
{
    image->layers().addEmptyLayer();
    image->layers().addEmptyGroup();
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(undoTitle(), QStringLiteral("Add Group"));
    // Undo takes back just the group, which leaves one layer and one step, and the title falls
    // back to that of the first add.
    image->undoManager()->undo();
    EXPECT_EQ(image->rootLayers()->numberOfMergers(), 1);
    EXPECT_EQ(details::undoTitle(*image->undoManager()), TavLocalization::tr("Menu", "AddLayer"));

    // While typing is on, the two calls refuse in different ways: addEmptyLayer still returns a
    // layer, but one without a parent group, whereas addAdjustmentWithName returns null. A
    // non-null result from addEmptyLayer is thus no proof that the layer was inserted.
    image->setTyping(true);
    const auto refused = image->layers().addEmptyLayer();
    EXPECT_NE(refused, nullptr);
    EXPECT_EQ(refused->groupMerger(), nullptr);
    EXPECT_EQ(image->layers().addAdjustmentWithName(TavMerger::createWithImage<TavBriConAdjustment>(image),
                                           QStringLiteral("Levels")),
              nullptr);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(image->rootLayers()->numberOfMergers(), 1);
}

TEST_F(AddingLayers, DuplicatesIntoANewDocumentWithoutHistory)
{
    image->properties()->setIntegerForKey(150, QStringLiteral("resolution"));
    const auto g = group("g");
    const auto child = layer("child", g);
    const auto solo = layer("solo");
    layer("unselected");
    g->select();
    child->select();
    solo->select();
    const auto document = image->layers().duplicateSelectedLayersToNewImage();
    EXPECT_EQ(document->size(), image->size());
    EXPECT_EQ(document->properties()->integerForKey(QStringLiteral("resolution")), 150);
    // The selected child does not appear beside its group at the top level. It travels inside "g",
    // so the new document holds three layers in all: "g", "child" and "solo".
    EXPECT_EQ(names(document->rootLayers()->mergersArray()), (QStringList{"g", "solo"}));
    EXPECT_EQ(document->layers().allMergers().size(), 3);
    // Copied layers must point to the new document as their owner, not to the one they were copied
    // from.
    EXPECT_EQ(document->rootLayers()->mergerAtIndex(1)->image(), document);
    EXPECT_FALSE(document->undoManager()->canUndo());
}

quint32 crc32(const QByteArray& bytes)
{
    // This is the bitwise CRC-32 that PNG chunks carry, starting from all ones and inverted at the
    // end. Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
    // polynomial is applied just when that bit is set.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast to an unsigned byte matters where char is signed: 0x89 would otherwise be
        // sign-extended and disturb the upper 24 bits.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG file announcing a picture of width x height whose pixel data is missing.
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    // Append keeps the signature already in the array. QDataStream writes big-endian by default,
    // which is the byte order PNG requires.
    QDataStream out(&bytes, QIODevice::Append);
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray typed = QByteArray(type) + data;
        out << quint32(data.size());
        // Raw writing avoids the length prefix that streaming a QByteArray would add. The checksum
        // covers the type and the data but not the length field.
        out.writeRawData(typed.constData(), int(typed.size()));
        out << crc32(typed);
    };
    QByteArray header;
    QDataStream fields(&header, QIODevice::WriteOnly);
    // These are the 13 header bytes in PNG order: width, height, 8 bits per channel, colour type 6
    // for RGBA, then compression, filter and interlace all at zero.
    fields << width << height << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
    chunk("IHDR", header);
    chunk("IDAT", QByteArray());
    chunk("IEND", QByteArray());
    return bytes;
}

TEST_F(AddingLayers, ImageFilesAreSizedFromTheHeaderBeforeDecoding)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is just 57 bytes long, yet it announces 400 million pixels, or 1.6 billion bytes at
    // four bytes each. Its size on disk gives no hint of this.
    file.write(pngHeader(20000, 20000));
    file.close();
    EXPECT_EQ(image->layers().addLayerWithImageURL(huge), nullptr);
    // The request is counted before the missing file is tried, so it belongs to the oversized
    // file.
    EXPECT_EQ(count(TavShowProgressRequest), 1);
    EXPECT_EQ(image->layers().addLayerWithImageURL(dir.filePath(QStringLiteral("missing.png"))), nullptr);
    EXPECT_TRUE(image->rootLayers()->mergersArray().isEmpty());
    EXPECT_EQ(undoSteps(), 0);

    QImage picture(16, 8, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    const QString small = dir.filePath(QStringLiteral("small.png"));
    ASSERT_TRUE(picture.save(small));
    const auto added = std::dynamic_pointer_cast<TavLayer3>(image->layers().addLayerWithImageURL(small));
    ASSERT_NE(added, nullptr);
    // The 16 x 8 picture is centred on (32, 32): 32 - 8 gives 24 and 32 - 4 gives 28.
    EXPECT_EQ(added->contentBoundsInDocumentSpace(), TavRect(24, 28, 16, 8));
    EXPECT_EQ(undoTitle(), QStringLiteral("Drag"));
}

}  // namespace
