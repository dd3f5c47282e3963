// Gradient items: stops and their dictionary form, editing and change tracking, the 2048-entry
// table, its texture and images, and the import of gradient-file dictionaries.

#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Gradient = std::shared_ptr<TavGradientPresetItem>;
using Pixel16 = TavGradientPresetItem::Pixel16;

// The midpoint is fixed at 0.5, so a test that uses this helper varies just position and colour.
// The colour is nested in the dictionary form of a colour item, which is the shape that loading a
// gradient expects under "color".
QVariantMap colorStopDictionary(double position, double red, double green, double blue)
{
    const auto color = TavColorPresetItem::createWithRedGreenBlue(red, green, blue);
    return {{"position", position}, {"midpoint", 0.5}, {"color", color->dictionaryValue()}};
}

// Builds through the dictionary loader and not through the stop factories, so clamping, default
// values and fallback stops are exercised. Empty lists are valid input here: the item then
// supplies one stop of that kind itself.
Gradient gradientFromDictionary(const QVariantList& opacityStops, const QVariantList& colorStops)
{
    return TavPresetItem::createWithDictionary<TavGradientPresetItem>(
        {{"name", "G"}, {"version", 1}, {"opacityStops", opacityStops}, {"colorStops", colorStops}});
}

// Unpacks one 64-bit table entry into red, green, blue and opacity, with red in the lowest 16
// bits; the narrowing casts drop the higher bits. The table must exist and the index must be below
// 2048, because after an edit the table count is 0 until it is built again.
Pixel16 entry(const TavGradientPresetItem& gradient, int index)
{
    const uint64_t value = gradient.lutData()[index];
    return {uint16_t(value), uint16_t(value >> 16), uint16_t(value >> 32), uint16_t(value >> 48)};
}

// The table of a gradient with "smooth" as given.
void buildTable(TavGradientPresetItem& gradient, bool smooth)
{
    // The property is set before the build because changing it drops the table; in the other order
    // the count below could be 0. The ASSERT leaves just this helper on failure, so the calling
    // test goes on.
    gradient.properties()->setBoolForKey(smooth, TavGradientPresetItem::kSmoothKey);
    gradient.updateLut();
    ASSERT_EQ(gradient.lutDataCount(), TavGradientPresetItem::kLutEntries);
}

// Fixes what the rest of the tests start from: black at 0 to white at 1, opaque, smooth, without
// pigment mixing. Colours are compared by value, since the stops need not hold the same objects
// that blackColor() and whiteColor() return here.
TEST(GradientItem, DefaultGradientAndFallbackStops)
{
    const Gradient gradient = TavGradientPresetItem::defaultGradient();
    ASSERT_EQ(gradient->colorStops().size(), 2);
    ASSERT_EQ(gradient->opacityStops().size(), 2);
    EXPECT_TRUE(gradient->colorStops().first()->colorItem()->isEqualToColor(*TavColorPresetItem::blackColor()));
    EXPECT_TRUE(gradient->colorStops().last()->colorItem()->isEqualToColor(*TavColorPresetItem::whiteColor()));
    EXPECT_EQ(gradient->colorStops().last()->position(), 1.0f);
    for (const auto& stop : gradient->opacityStops()) {
        EXPECT_EQ(stop->opacity(), 1.0);
        EXPECT_EQ(stop->midPoint(), 0.5f);
    }
    EXPECT_TRUE(gradient->properties()->boolForKey("smooth"));
    EXPECT_FALSE(gradient->properties()->boolForKey("pigmentMixing"));
    EXPECT_EQ(gradient->type(), 1);

    // With both lists empty the loader puts in one opaque stop and one black stop at position 0,
    // so a table can still be built from such an item.
    const Gradient empty = gradientFromDictionary({}, {});
    ASSERT_EQ(empty->opacityStops().size(), 1);
    ASSERT_EQ(empty->colorStops().size(), 1);
    EXPECT_EQ(empty->opacityStops().first()->position(), 0.0f);
    EXPECT_EQ(empty->opacityStops().first()->opacity(), 1.0);
    EXPECT_EQ(empty->colorStops().first()->position(), 0.0f);
    EXPECT_TRUE(empty->colorStops().first()->colorItem()->isEqualToColor(*TavColorPresetItem::blackColor()));
}

TEST(GradientItem, DictionaryReadsMissingValuesAsZeroAndClampsFileValues)
{
    // A missing midpoint reads 0, not the 0.5 of a default stop. Values outside 0 to 1 go to the
    // nearer limit: -0.5 becomes 0, 2.0 and 1.01 become 1, and the colour stop at 1.5 lands on 1.
    // A NaN position becomes 0 and does not reject the stop, so three stops remain in the order
    // given.
    const Gradient gradient = gradientFromDictionary(
        {QVariantMap{{"position", 0.3}}, QVariantMap{{"position", -0.5}, {"midpoint", 2.0}, {"opacity", 1.01}},
         QVariantMap{{"position", std::numeric_limits<double>::quiet_NaN()}, {"opacity", "x"}}},
        {colorStopDictionary(1.5, 1, 0, 0)});
    const auto& stops = gradient->opacityStops();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[0]->midPoint(), 0.0f) << "no midpoint reads 0";
    EXPECT_EQ(stops[0]->opacity(), 0.0) << "no opacity reads transparent";
    EXPECT_EQ(stops[1]->position(), 0.0f);
    EXPECT_EQ(stops[1]->midPoint(), 1.0f);
    EXPECT_EQ(stops[1]->opacity(), 1.0);
    EXPECT_EQ(stops[2]->position(), 0.0f);
    EXPECT_EQ(gradient->colorStops().first()->position(), 1.0f);

    // An opacity of 1.01 would have packed as 66,190 and wrapped to nearly transparent.
    const Gradient overfull = gradientFromDictionary({QVariantMap{{"position", 0.0}, {"opacity", 1.01}}}, {});
    buildTable(*overfull, false);
    // A 16-bit field keeps 66,190 - 65,536 = 654, about 1 % opacity. Expecting the full 65,535
    // therefore tells clamping on load apart from wrapping on packing.
    EXPECT_EQ(entry(*overfull, 0)[3], 65535);
}

TEST(GradientItem, DictionaryIsWrittenSortedInItsOwnKeys)
{
    // Both lists are given in descending order, so the order after loading and the order after
    // writing can be told apart.
    const Gradient gradient = gradientFromDictionary(
        {QVariantMap{{"position", 0.9}, {"opacity", 1.0}}, QVariantMap{{"position", 0.1}, {"opacity", 0.5}}},
        {colorStopDictionary(0.8, 1, 0, 0), colorStopDictionary(0.2, 0, 0, 1)});
    EXPECT_EQ(gradient->colorStops().first()->position(), 0.8f) << "loading keeps the file's order";

    // This call has a side effect on the item: it sorts the live stop lists by position. Code that
    // holds an index into colorStops() across a dictionaryValue() call may find another stop
    // there, as the first colour stop goes from 0.8 to 0.2 here.
    const QVariantMap dictionary = gradient->dictionaryValue();
    const QVariantList colorStops = dictionary.value("colorStops").toList();
    const QVariantList opacityStops = dictionary.value("opacityStops").toList();
    ASSERT_EQ(colorStops.size(), 2);
    // Positions are held as float and widened to double on writing. The expected value is
    // therefore 0.2f, about 0.200000003, which is too far from the double 0.2 for this comparison.
    EXPECT_DOUBLE_EQ(colorStops[0].toMap().value("position").toDouble(), 0.2f);
    EXPECT_DOUBLE_EQ(opacityStops[0].toMap().value("position").toDouble(), 0.1f);
    // The keys come from a QMap, which lists them in ascending order, so this checks the exact key
    // set and does not depend on the order of insertion.
    EXPECT_EQ(opacityStops[0].toMap().keys(), (QStringList{"midpoint", "opacity", "position"}));
    EXPECT_TRUE(colorStops[0].toMap().contains("color"));
    EXPECT_EQ(gradient->colorStops().first()->position(), 0.2f) << "writing sorts the live lists";
    EXPECT_EQ(gradient->opacityStops().first()->position(), 0.1f);
    for (const char* key : {"type", "identifier", "modified"}) EXPECT_FALSE(dictionary.contains(key)) << key;
    EXPECT_EQ(dictionary.value("version").toInt(), 1);
    const QVariantMap saved = dictionary.value("properties").toMap();
    EXPECT_TRUE(saved.contains("smooth") && saved.contains("pigmentMixing"));
    // The two handle values stay out of the written properties, while the two switches that shape
    // the table are kept.
    EXPECT_FALSE(saved.contains("activeHandleOpacity") || saved.contains("activeHandlePosition"));

    // A copy is deep: its own stops and colour items, the same values.
    const auto copy = std::static_pointer_cast<TavGradientPresetItem>(gradient->copy());
    // Both the stop and the colour item inside it must differ by pointer. If a colour item were
    // shared, changing it through one gradient would also change the table of the other.
    EXPECT_NE(copy->colorStops().first(), gradient->colorStops().first());
    EXPECT_NE(copy->colorStops().first()->colorItem(), gradient->colorStops().first()->colorItem());
    EXPECT_EQ(copy->dictionaryValue().value("colorStops"), dictionary.value("colorStops"));
}

TEST(GradientEditing, ChangesReportInvalidateAndKeepTheListsSorted)
{
    const Gradient gradient = TavGradientPresetItem::defaultGradient();
    const auto first = gradient->colorStops().first();
    const auto last = gradient->colorStops().last();
    // Clears the changed flag first, so that what isObjectChanged() says next comes from the edits
    // below and not from building the gradient.
    gradient->resetChangedAfterLastLoadOrSave();
    gradient->setPositionInStop(first->position(), first);
    EXPECT_FALSE(gradient->isObjectChanged()) << "the same position reports nothing";

    // The new stop goes to its sorted place: with stops at 0 and 1, position 0.5 gives index 1. No
    // sort call is needed after adding.
    const auto middle = gradient->addColorStopAtPositionWithColorItem(0.5f, TavColorPresetItem::redColor());
    EXPECT_EQ(gradient->colorStops()[1], middle);
    EXPECT_TRUE(gradient->isObjectChanged());

    // The stop moves from 0 to 0.9, which turns the order into 0.5, 0.9, 1. Pointers taken earlier
    // still name the same stops, but index 0 now holds the middle one, so edits should go by
    // pointer and not by a remembered index.
    gradient->setPositionInStop(0.9f, first);
    EXPECT_EQ(gradient->colorStops()[1], first) << "moved past its neighbour";
    EXPECT_EQ(gradient->nextStopAfterStop(middle), first);
    EXPECT_EQ(gradient->nextStopAfterStop(first), last);
    EXPECT_EQ(gradient->previousStopBeforeStop(middle), nullptr);
    EXPECT_EQ(gradient->nextStopAfterStop(last), nullptr);
    // The neighbour is looked up in the list of the stop's own kind, and past either end the
    // result is null.
    const auto opacity = gradient->opacityStops().first();
    EXPECT_EQ(gradient->nextStopAfterStop(opacity), gradient->opacityStops().last()) << "each kind in its own list";

    // A stop of the other kind is left alone.
    gradient->setOpacityInOpacityStop(0.2f, middle);
    // Setters accept a stop of either kind and do nothing when the kind does not fit; the delete
    // methods report the same case by returning false. The caller gets no other sign of a
    // mismatch.
    gradient->setColorItemInColorStop(TavColorPresetItem::blackColor(), opacity);
    EXPECT_EQ(opacity->opacity(), 1.0);
    EXPECT_FALSE(gradient->deleteColorStop(opacity));
    EXPECT_FALSE(gradient->deleteOpacityStop(middle));
}

// The table is dropped at the edit and not rebuilt there, so several edits in a row cost one
// build. A count of 0 is the sign that no valid table exists.
TEST(GradientEditing, EveryStopEditDropsTheTable)
{
    const Gradient gradient = TavGradientPresetItem::defaultGradient();
    // The edits run in this order on one gradient and build on each other: the first adds the
    // colour stop at 0.3 that index 1 names in the fourth, and the second adds the opacity stop
    // that the seventh deletes. Each sets a value different from the present one, because setting
    // an equal value may count as no change and leave the table standing.
    const auto edits = std::vector<std::function<void()>>{
        [&] { gradient->addColorStopAtPositionWithColorItem(0.3f, TavColorPresetItem::redColor()); },
        [&] { gradient->addOpacityStopAtPositionWithOpacity(0.3f, 0.5f); },
        [&] { gradient->setMidPointInStop(0.3f, gradient->colorStops().last()); },
        [&] { gradient->setPositionInStop(0.7f, gradient->colorStops()[1]); },
        [&] { gradient->setOpacityInOpacityStop(0.25f, gradient->opacityStops().first()); },
        [&] { gradient->setColorItemInColorStop(TavColorPresetItem::whiteColor(), gradient->colorStops().first()); },
        [&] { gradient->deleteOpacityStop(gradient->opacityStops()[1]); },
        [&] { gradient->properties()->setBoolForKey(true, "pigmentMixing"); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        // The previous edit dropped the table, so it is built again before the next one; otherwise
        // the count of 0 below would prove nothing.
        gradient->updateLut();
        ASSERT_EQ(gradient->lutDataCount(), 2048);
        edits[i]();
        EXPECT_EQ(gradient->lutDataCount(), 0) << "edit " << i;
    }
}

TEST(GradientEditing, TheLastStopOfAKindIsKept)
{
    const Gradient gradient = gradientFromDictionary({}, {});
    // The table is built before the refused deletes, so that its survival shows they return before
    // invalidating anything.
    gradient->updateLut();
    EXPECT_FALSE(gradient->deleteColorStop(gradient->colorStops().first()));
    EXPECT_FALSE(gradient->deleteOpacityStop(gradient->opacityStops().first()));
    EXPECT_EQ(gradient->colorStops().size(), 1);
    EXPECT_EQ(gradient->opacityStops().size(), 1);
    EXPECT_EQ(gradient->lutDataCount(), 2048) << "a refused delete changes nothing";
}

TEST(GradientEditing, RecentlyEditedColorStop)
{
    const Gradient gradient = TavGradientPresetItem::defaultGradient();
    const auto first = gradient->colorStops().first();
    // Setting a colour marks the stop as recently edited. Deleting that stop must clear the mark,
    // or the gradient would go on handing out a stop that is no longer in its list.
    gradient->setColorItemInColorStop(TavColorPresetItem::redColor(), first);
    EXPECT_EQ(gradient->recentlyEditedColorStop(), first);
    EXPECT_TRUE(gradient->deleteColorStop(first));
    EXPECT_EQ(gradient->recentlyEditedColorStop(), nullptr);

    // Two stops share one colour item: when it changes the later stop is the edited one, and the
    // table is rebuilt on the next use.
    const auto shared = TavColorPresetItem::redColor();
    const auto early = gradient->addColorStopAtPositionWithColorItem(0.2f, shared);
    const auto late = gradient->addColorStopAtPositionWithColorItem(0.6f, shared);
    EXPECT_TRUE(gradient->hasColorStopForColorItem(shared.get()));
    EXPECT_FALSE(gradient->hasColorStopForColorItem(TavColorPresetItem::redColor().get())) << "identity, not equality";
    buildTable(*gradient, false);
    // This is round(409.4) = 409, which lies at 409 / 2047, about 0.1998, just short of the first
    // remaining stop at 0.2. The entry takes that stop's colour, pure red at first, so its blue is
    // exactly 0 until the shared item changes.
    const int atEarly = int(std::lround(0.2 * 2047));
    EXPECT_EQ(entry(*gradient, atEarly)[2], 0);
    gradient->resetChangedAfterLastLoadOrSave();
    // The change is made on the colour item, with no call on the gradient. The gradient still
    // learns of it, drops its table and marks a stop, but its own changed flag stays clear, so
    // that flag alone does not tell whether the colours are as they were.
    shared->properties()->setFloatForKey(1, "blue");
    EXPECT_EQ(gradient->recentlyEditedColorStop(), late);
    EXPECT_EQ(gradient->lutDataCount(), 0);
    EXPECT_FALSE(gradient->isObjectChanged()) << "the gradient reports no change of its own";
    gradient->updateLut();
    EXPECT_GT(entry(*gradient, atEarly)[2], 60000);
    (void)early;
}

// The table spans positions 0 to 1 with entry i at i / 2047, so both ends are exact. Entry 1024
// lies slightly past the middle: 1024 / 2047 * 65,535 = 32,783.51, rounded to 32,784.
TEST(GradientTable, LinearAndSmoothEntriesOfTheDefaultGradient)
{
    const Gradient gradient = TavGradientPresetItem::defaultGradient();
    buildTable(*gradient, false);
    EXPECT_EQ(entry(*gradient, 0), (Pixel16{0, 0, 0, 65535}));
    EXPECT_EQ(entry(*gradient, 2047), (Pixel16{65535, 65535, 65535, 65535}));
    EXPECT_EQ(entry(*gradient, 1024)[0], 32784);
    gradient->properties()->setBoolForKey(true, "smooth");
    EXPECT_EQ(gradient->lutDataCount(), 0);
    gradient->updateLut();
    // Smoothing steepens the middle. At t = 1024 / 2047 the curve 3t^2 - 2t^3 gives 0.500366,
    // which times 65,535 is 32,791.51 and rounds to the 32,792 expected here, 8 more than the
    // linear entry.
    EXPECT_EQ(entry(*gradient, 1024)[0], 32792);
}

TEST(GradientTable, MidpointCurve)
{
    // Maps the fraction of a segment so that the midpoint lands on 0.5, with a straight line on
    // either side. Below the midpoint that is 0.5 * fraction / midpoint: 0.5 * 0.25 / 0.25 = 0.5.
    EXPECT_EQ(TavGradientPresetItem::dividerWithMidPoint(0.25, 0.25), 0.5);
    EXPECT_EQ(TavGradientPresetItem::dividerWithMidPoint(0.3, 0.5005), 0.3) << "near 0.5 is straight";
    // The two extremes have one empty side and must not divide by zero. With midpoint 0 the whole
    // segment runs from 0.5 to 1, so 0.1 gives 0.55; with midpoint 1 it runs from 0 to 0.5, so
    // even the end of the segment gives 0.5.
    EXPECT_EQ(TavGradientPresetItem::dividerWithMidPoint(0.1, 0.0), 0.5 + 0.5 * 0.1);
    EXPECT_EQ(TavGradientPresetItem::dividerWithMidPoint(0.4, 1.0), 0.2);
    EXPECT_EQ(TavGradientPresetItem::dividerWithMidPoint(1.0, 1.0), 0.5);

    const Gradient gradient = TavGradientPresetItem::defaultGradient();
    // The midpoint of the later stop shapes the segment that leads up to it. Entry 512 lies at
    // 0.25012, just past the midpoint, and comes to about 32,773, which is why the check allows a
    // small distance from 32,768.
    gradient->setMidPointInStop(0.25f, gradient->colorStops().last());
    buildTable(*gradient, false);
    EXPECT_NEAR(entry(*gradient, 512)[0], 32768, 20) << "a quarter of the way is half-way";
}

TEST(GradientTable, StopsAtOnePositionGiveAHardEdge)
{
    // The empty opacity list is filled with an opaque stop, hence the full fourth channel below.
    // Of two colour stops at one position, the one given first colours the side before it and the
    // other the side after it, so their order in the list carries meaning.
    const Gradient gradient = TavGradientPresetItem::createWithOpacityStopsAndColorStops(
        {}, {TavGradientColorStop::createWithPositionMidPointColorItem(0.5f, 0.5f, TavColorPresetItem::redColor()),
             TavGradientColorStop::createWithPositionMidPointColorItem(0.5f, 0.5f, TavColorPresetItem::createWithRedGreenBlue(0, 0, 1))});
    buildTable(*gradient, false);
    // No entry falls on 0.5 itself: 1023 lies at 0.49976 and 1024 at 0.50024. The segment between
    // the stops has zero length and adds no blended entry.
    EXPECT_EQ(entry(*gradient, 1023), (Pixel16{65535, 0, 0, 65535}));
    EXPECT_EQ(entry(*gradient, 1024), (Pixel16{0, 0, 65535, 65535}));
}

TEST(GradientTable, PigmentMixingIsOpaqueAndKeepsTheEnds)
{
    // The opacity stops run from transparent to opaque on purpose. With pigment mixing on they
    // have no effect on the table, so the fourth channel is full even at entry 0.
    const Gradient gradient = TavGradientPresetItem::createWithOpacityStopsAndColorStops(
        {TavGradientOpacityStop::createWithPositionMidPointOpacity(0, 0.5f, 0),
         TavGradientOpacityStop::createWithPositionMidPointOpacity(1, 0.5f, 1)},
        {TavGradientColorStop::createWithPositionMidPointColorItem(0, 0.5f, TavColorPresetItem::createWithRedGreenBlue(0, 0, 1)),
         TavGradientColorStop::createWithPositionMidPointColorItem(1, 0.5f, TavColorPresetItem::createWithRedGreenBlue(1, 1, 0))});
    gradient->properties()->setBoolForKey(true, "pigmentMixing");
    buildTable(*gradient, false);
    for (int i = 0; i < 2048; ++i) ASSERT_EQ(entry(*gradient, i)[3], 65535) << i;
    // The mix reproduces the end colours closely but not bit for bit; 70 of 65,535 is about 0.1 %.
    EXPECT_NEAR(entry(*gradient, 0)[2], 65535, 70);
    EXPECT_NEAR(entry(*gradient, 2047)[0], 65535, 70);
    const Pixel16 middle = entry(*gradient, 1024);
    EXPECT_GT(middle[1], middle[0]) << "blue and yellow paint make green";
    EXPECT_GT(middle[1], middle[2]);
}

TEST(GradientTable, PixelsBetweenEntriesAndOutsideTheRange)
{
    // A position is scaled by 2047 and blended between the two nearest entries. Positions below 0
    // or above 1 take the end entries and NaN takes the first, so no input leads to an index
    // outside the table.
    const Gradient gradient = TavGradientPresetItem::defaultGradient();
    buildTable(*gradient, false);
    EXPECT_EQ(gradient->pixelShortAtPosition(0), entry(*gradient, 0));
    EXPECT_EQ(gradient->pixelShortAtPosition(1), entry(*gradient, 2047));
    EXPECT_EQ(gradient->pixelShortAtPosition(-0.5), entry(*gradient, 0)) << "clamped, never wrapped";
    EXPECT_EQ(gradient->pixelShortAtPosition(7), entry(*gradient, 2047));
    EXPECT_EQ(gradient->pixelShortAtPosition(std::numeric_limits<double>::quiet_NaN()), entry(*gradient, 0));
    // Exactly half-way between entries 100 and 101. On this linear ramp they hold 3,202 and 3,234
    // in red, so the pixel must read 3,218.
    const double between = 100.5 / 2047;
    EXPECT_EQ(gradient->pixelShortAtPosition(between)[0], uint16_t(std::lround((entry(*gradient, 100)[0] + entry(*gradient, 101)[0]) / 2.0)));
    // The byte form packs opacity into the top byte and red into the lowest, so opaque black is
    // 0xff000000 and not 0.
    EXPECT_EQ(gradient->pixelByteAtPosition(1), 0xffffffffu);
    EXPECT_EQ(gradient->pixelByteAtPosition(0), 0xff000000u);
}

TEST(GradientTexture, HighAndLowRowsRewrittenOnlyAfterAChange)
{
    const Gradient gradient = TavGradientPresetItem::defaultGradient();
    gradient->setName("Texture");
    // Asking for the texture also builds the table when there is none, which is why entry() can be
    // used below without updateLut().
    const auto storage = gradient->storage();
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->size(), TavSize(2048, 2));
    EXPECT_EQ(storage->format(), 5);
    ASSERT_TRUE(storage->lockInRAMToReadAndWrite());
    // One 16-bit value is split over two rows of 8-bit pixels: the high byte in the first row, the
    // low byte at the same place in the second. Entry 1024 of this smooth gradient holds 32,792 =
    // 128 * 256 + 24, so the rows hold 128 and 24. The row length is asked for and not computed,
    // since rows may be padded.
    const uint8_t* high = storage->data8();
    const uint8_t* low = high + storage->bytesPerRow();
    for (int i : {0, 700, 1024, 2047}) {
        const Pixel16 value = entry(*gradient, i);
        for (int c = 0; c < 4; ++c) {
            ASSERT_EQ(high[4 * i + c], value[size_t(c)] >> 8) << i;
            ASSERT_EQ(low[4 * i + c], value[size_t(c)] & 255) << i;
        }
    }
    // Plants a mark in the high red byte of entry 0, where the black start has 0. If the mark
    // survives the next storage() call, the texture was not rewritten; if it is gone, it was.
    storage->data8()[0] = 77;
    storage->unlock();

    EXPECT_EQ(gradient->storage(), storage);
    ASSERT_TRUE(storage->lockInRAMToRead());
    EXPECT_EQ(storage->data8()[0], 77) << "not rewritten without a change";
    storage->unlock();

    // A midpoint edit leaves entry 0 black, so the 0 read below can come just from rewriting the
    // texture. The storage object itself stays, so a holder of the pointer sees the new pixels
    // after the next storage() call.
    gradient->setMidPointInStop(0.3f, gradient->colorStops().last());
    EXPECT_EQ(gradient->storage(), storage) << "the same object for the item's life";
    ASSERT_TRUE(storage->lockInRAMToRead());
    EXPECT_EQ(storage->data8()[0], 0);
    storage->unlock();
}

TEST(GradientImages, ColumnsSampleThePositions)
{
    const Gradient gradient = TavGradientPresetItem::createWithOpacityStopsAndColorStops(
        {TavGradientOpacityStop::createWithPositionMidPointOpacity(0, 0.5f, 0.2),
         TavGradientOpacityStop::createWithPositionMidPointOpacity(1, 0.5f, 1)},
        {TavGradientColorStop::createWithPositionMidPointColorItem(0, 0.5f, TavColorPresetItem::redColor()),
         TavGradientColorStop::createWithPositionMidPointColorItem(1, 0.5f, TavColorPresetItem::whiteColor())});
    // Puts the bytes together in a fixed order, red lowest, so the result compares with
    // pixelByteAtPosition() whatever the byte order of the machine.
    const auto pixelOf = [](const TavBitmapImage& image, int x, int y) {
        const uchar* p = image.bitmap().constScanLine(y) + 4 * x;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    // Column x samples x / (width - 1), which has no meaning for a width of 1. Such an image takes
    // position 0, and the three rows must be alike.
    const TavBitmapImage narrow = gradient->imageWithSizeOpaqueColor(TavSize(1, 3), false, std::nullopt);
    ASSERT_EQ(narrow.sizeInPixels(), QSize(1, 3));
    for (int y = 0; y < 3; ++y) EXPECT_EQ(pixelOf(narrow, 0, y), gradient->pixelByteAtPosition(0));

    const TavBitmapImage wide = gradient->thumbnailWithSize(TavSize(5, 2));
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelOf(wide, x, 1), gradient->pixelByteAtPosition(x / 4.0)) << x;
    // Asking for an opaque image replaces the opacity of 0.2 with full opacity and leaves the red
    // as it is.
    const TavBitmapImage opaque = gradient->imageWithSizeOpaqueColor(TavSize(5, 1), true, std::nullopt);
    EXPECT_EQ(pixelOf(opaque, 0, 0), 0xff0000ffu);
    // A tint replaces the colour and keeps the gradient's opacity. At column 0 that is 0.2 * 255 =
    // 51, giving 0x3300ff00: the green stays at 255 and is not multiplied by the opacity.
    const TavBitmapImage tinted = gradient->imageWithSizeOpaqueColor(TavSize(5, 1), false, TavColor(0, 1, 0, 1));
    EXPECT_EQ(pixelOf(tinted, 0, 0), (gradient->pixelByteAtPosition(0) & 0xff000000u) | 0x0000ff00u);
}

// ---- Gradient-file dictionaries ----

QVariantMap grdGradient(const QVariant& version, const QVariantList& colorStops)
{
    // The version is a QVariant so that a test can pass a number no int can hold. Offsets run from
    // 0 to 4096, midpoints and opacities are percentages, and the last opacity is 101 to reach the
    // upper limit.
    return {{"version", version},
            {"name", "Sunset"},
            {"colorStops", colorStops},
            {"transparencyStops", QVariantList{QVariantMap{{"offset", 0}, {"midPoint", 50}, {"opacity", 100}},
                                               QVariantMap{{"offset", 4096}, {"midPoint", 25}, {"opacity", 101}}}}};
}

// Colour model 0 reads w, x and y as red, green and blue from 0 to 255.
QVariantMap grdRGBStop(int offset, int red, int green, int blue)
{
    return {{"offset", offset}, {"midPoint", 50}, {"colorModel", 0}, {"w", red}, {"x", green}, {"y", blue}};
}

TEST(GradientGRD, RefusedDictionaries)
{
    const QVariantList stops{grdRGBStop(0, 255, 0, 0), grdRGBStop(4096, 0, 0, 255)};
    EXPECT_TRUE(TavGradientPresetItem::createWithDictGRD(grdGradient(3, stops)));
    EXPECT_TRUE(TavGradientPresetItem::createWithDictGRD(grdGradient(5, stops)));
    // Versions 3 and 5 are accepted and 4 is not, so the check goes by single values and not by a
    // range.
    EXPECT_FALSE(TavGradientPresetItem::createWithDictGRD(grdGradient(4, stops)));
    QVariantMap noise = grdGradient(5, stops);
    noise.remove("colorStops");
    EXPECT_FALSE(TavGradientPresetItem::createWithDictGRD(noise));
    QVariantMap noTransparency = grdGradient(5, stops);
    noTransparency.remove("transparencyStops");
    EXPECT_FALSE(TavGradientPresetItem::createWithDictGRD(noTransparency));
    // One colour stop without a component refuses the whole gradient; it is not imported with the
    // stop left out, which would change its look without notice.
    QVariantMap withoutW = grdRGBStop(2048, 1, 2, 3);
    withoutW.remove("w");
    EXPECT_FALSE(TavGradientPresetItem::createWithDictGRD(grdGradient(5, {grdRGBStop(0, 0, 0, 0), withoutW})));
    EXPECT_FALSE(TavGradientPresetItem::createWithDictGRD(grdGradient(3e18, stops))) << "a version beyond int";
}

TEST(GradientGRD, AColourModelBeyondIntKeepsItsStopInBlack)
{
    for (const double model : {3e18, -3e18, 7.5e9}) {
        // The components would give pure red under model 0. Black therefore shows that the huge
        // number was not cut down to a valid model, while the gradient and its stop are still
        // imported, unlike with a version beyond int.
        QVariantMap stop = grdRGBStop(0, 255, 0, 0);
        stop.insert("colorModel", model);
        const Gradient gradient = TavGradientPresetItem::createWithDictGRD(grdGradient(5, {stop, grdRGBStop(4096, 0, 0, 255)}));
        ASSERT_TRUE(gradient) << model;
        EXPECT_TRUE(gradient->colorStops().first()->colorItem()->isEqualToColor(*TavColorPresetItem::blackColor())) << model;
    }
}

TEST(GradientGRD, StopsSmoothnessAndColours)
{
    const Gradient gradient = TavGradientPresetItem::createWithDictGRD(grdGradient(5, {grdRGBStop(1024, 255, 0, 0), grdRGBStop(4096, 0, 0, 255)}));
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->name(), "Sunset");
    EXPECT_TRUE(gradient->properties()->boolForKey("smooth")) << "no smoothness";
    // File units are scaled on import: offset 1024 / 4096 = 0.25, midpoint 50 / 100 = 0.5 and red
    // 255 / 255 = 1.
    EXPECT_EQ(gradient->colorStops().first()->position(), 0.25f);
    EXPECT_EQ(gradient->colorStops().first()->midPoint(), 0.5f);
    EXPECT_TRUE(gradient->colorStops().first()->colorItem()->isEqualToColor(*TavColorPresetItem::redColor()));
    EXPECT_EQ(gradient->opacityStops().last()->position(), 1.0f);
    EXPECT_EQ(gradient->opacityStops().last()->midPoint(), 0.25f);
    EXPECT_EQ(gradient->opacityStops().last()->opacity(), 1.0) << "101 % limited to opaque";

    // The limit is half of 4096 and is exclusive: 2048 stays linear, 2049 turns smoothing on.
    // Without the key the result is smooth too, as checked above.
    for (const auto& [smoothness, smooth] : {std::pair{2048, false}, std::pair{2049, true}}) {
        QVariantMap dictionary = grdGradient(5, {grdRGBStop(0, 0, 0, 0)});
        dictionary.insert("smoothness", smoothness);
        dictionary.remove("name");
        const Gradient read = TavGradientPresetItem::createWithDictGRD(dictionary);
        EXPECT_EQ(read->properties()->boolForKey("smooth"), smooth) << smoothness;
        EXPECT_EQ(read->name(), "Gradient");
    }

    // Version 5 counts CMYK ink the other way round: (20, 0, 100, 0) is read as (80, 100, 0, 100)
    // in percent, which the swatch reader takes as 20 % cyan and 100 % yellow.
    const QVariantMap cmyk{{"offset", 0}, {"midPoint", 50}, {"colorModel", 2}, {"w", 20}, {"x", 0}, {"y", 100}, {"z", 0}};
    const Gradient printed = TavGradientPresetItem::createWithDictGRD(grdGradient(5, {cmyk}));
    ASSERT_TRUE(printed);
    // The ink amounts are read from the item's properties, not from converted red, green and blue,
    // which shows that the stop keeps its CMYK form. For cyan the path is 20, then 100 - 20 = 80,
    // then 1 - 0.8 = 0.2.
    const auto& ink = *printed->colorStops().first()->colorItem()->properties();
    EXPECT_NEAR(ink.floatForKey("cyan"), 0.2, 1e-6);
    EXPECT_NEAR(ink.floatForKey("magenta"), 0.0, 1e-6);
    EXPECT_NEAR(ink.floatForKey("yellow"), 1.0, 1e-6);
    EXPECT_NEAR(ink.floatForKey("black"), 0.0, 1e-6);
}

}  // namespace

// ---- The texture as the gradient operation reads it ----

#include "engine/gpu/TavGradientOperation.h"
#include "tests/engine/copyops/CopyOpsTestSupport.h"
#include "util/TavValueAdditions.h"

namespace {

class GradientTextureOperationTest : public copyops::CopyOpsTest {};

TEST_F(GradientTextureOperationTest, OperationReadsThePixelsOfTheTable)
{
    // Uneven midpoints, an inner stop at 0.6 and an opacity that starts at 0.3 make the four
    // channels vary along the row, so swapped channels or rows would show.
    const Gradient gradient = TavGradientPresetItem::createWithOpacityStopsAndColorStops(
        {TavGradientOpacityStop::createWithPositionMidPointOpacity(0, 0.5f, 0.3),
         TavGradientOpacityStop::createWithPositionMidPointOpacity(1, 0.7f, 1)},
        {TavGradientColorStop::createWithPositionMidPointColorItem(0, 0.5f, TavColorPresetItem::createWithRedGreenBlue(0.9, 0.2, 0.1)),
         TavGradientColorStop::createWithPositionMidPointColorItem(0.6f, 0.3f, TavColorPresetItem::createWithRedGreenBlue(0.1, 0.8, 0.4)),
         TavGradientColorStop::createWithPositionMidPointColorItem(1, 0.5f, TavColorPresetItem::createWithRedGreenBlue(0.2, 0.3, 1))});
    // Linear, no repeat: pixel x of a tile row lies at x / 500 along the gradient.
    auto op = TavOperation2::createOperation<TavGradientOperation>();
    op->setParameterForName(1, QStringLiteral("shape"));
    op->setParameterForName(1, QStringLiteral("repeat"));
    // The end points sit at 0.5 and 500.5 because a pixel is sampled at its centre. Pixel x has
    // its centre at x + 0.5, which gives (x + 0.5 - 0.5) / 500 = x / 500.
    op->setParameterForName(tavbezier::valueWithCGPoint({0.5, 0}), QStringLiteral("point1"));
    op->setParameterForName(tavbezier::valueWithCGPoint({500.5, 0}), QStringLiteral("point2"));
    // The operation gets the two-row texture and not the table, so it has to join the high and low
    // bytes again. Using the high row alone would lose precision between entries.
    op->setAuxStorage(gradient->storage());
    op->setOutputUntrimmedRect(TavRect(0, 0, 512, 2));
    copyops::Storage out = run(*op, nullptr, nullptr, TavSize(512, 2));
    const std::vector<uint8_t> bytes = bytesOf(*out);
    int worst = 0;
    // Stops at pixel 500, the end of the gradient; the pixels from 501 to 511 lie beyond it and
    // are not compared.
    for (int x = 0; x <= 500; ++x) {
        // Dividing by 257 takes 16 bits to 8, as 65,535 / 257 = 255. The largest difference is
        // collected over the row, and one step is allowed for rounding on the two paths.
        const Pixel16 expected = gradient->pixelShortAtPosition(x / 500.0);
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(bytes[size_t(x) * 4 + size_t(c)]) - int(std::lround(expected[size_t(c)] / 257.0))));
    }
    EXPECT_LE(worst, 1);
}

}  // namespace
