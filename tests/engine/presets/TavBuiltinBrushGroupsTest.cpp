// The brush groups the application ships, read by the brushes library from the built-in resources:
// every group of the default order is there and holds sound brushes with identifiers of their own,
// each of which paints its sample stroke in the panel's thumbnail.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/tools/TavBrushBigThumbnail.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavImageAdditions.h"

#include <QDir>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The size of a cell of the brushes panel.
constexpr TavSize kCellSize{183, 40};
// A stroke that paints covers far more than this many pixels of the cell.
constexpr int kLeastStrokePixels = 40;

// The pixels above the name strip of a big thumbnail that differ from its background.
int strokePixels(const TavBitmapImage& thumbnail)
{
    const QImage image = thumbnail.bitmap().convertToFormat(QImage::Format_ARGB32);
    const QRgb background = image.pixel(0, 0);
    const int strokeRows = int((kCellSize.height - TavBrushBigThumbnail::kNameStripHeight) * exif::screenScale());
    int painted = 0;
    for (int y = 0; y < strokeRows; ++y)
        for (int x = 0; x < image.width(); ++x) painted += image.pixel(x, y) != background ? 1 : 0;
    return painted;
}

}  // namespace

TEST(BuiltinBrushGroups, EveryShippedGroupHoldsSoundDistinctBrushesThatPaint)
{
    TemporarySettings settings;
    TLSettings::registerDefaults();
    QDir(TavDirectoryUtility::userResourcesDirectory()).removeRecursively();
    const auto library = TavBrushesPresetContainer::create();

    QStringList shipped;
    for (const QVariantMap& dict : library->builtinGroupsDicts()) shipped.append(dict.value(TavPresetContainer::kFilenameKey).toString());
    const QStringList expected = library->defaultSortedGroupFilenames().value_or(QStringList());
    ASSERT_EQ(expected.size(), 34);
    EXPECT_EQ(QSet<QString>(shipped.begin(), shipped.end()), QSet<QString>(expected.begin(), expected.end()));
    EXPECT_EQ(library->currentGroupName(), "Pencils") << "a fresh library opens the painting tool's group";

    QSet<QString> identifiers;
    for (const QVariantMap& dict : library->builtinGroupsDicts()) {
        const QString group = dict.value(TavPresetContainer::kFilenameKey).toString();
        const auto brushes = library->groupWithURL(dict.value(TavPresetContainer::kURLKey).toString());
        EXPECT_GE(brushes->count(), 4) << group.toStdString();
        EXPECT_FALSE(brushes->isDamaged()) << group.toStdString();
        QStringList names;
        for (const auto& item : brushes->items()) {
            const auto brush = std::dynamic_pointer_cast<TavBrushPresetItem>(item);
            ASSERT_TRUE(brush) << group.toStdString();
            const std::string where = (group + QLatin1Char('/') + brush->name()).toStdString();
            EXPECT_FALSE(brush->loadWarning()) << where;
            EXPECT_FALSE(names.contains(brush->name())) << where;
            names.append(brush->name());
            EXPECT_FALSE(brush->storedIdentifier().isEmpty()) << where;
            EXPECT_FALSE(identifiers.contains(brush->storedIdentifier())) << where << " shares its identifier";
            identifiers.insert(brush->storedIdentifier());
            const TavBitmapImage thumbnail = TavBrushBigThumbnail::composeBigThumbnail(brush, kCellSize);
            EXPECT_GT(strokePixels(thumbnail), kLeastStrokePixels) << where << " paints nothing";
        }
    }
}
