// Writes the built-in brush groups from their description:
//
//   cmake --build build/test --target builtin-brushes
//   tests/support/own-display.sh build/test/tools/builtin-brushes/builtin-brushes
//       tools/builtin-brushes/brushes.json resources/Presets/Brushes   (one command line)
//
// The description (brushes.json) maps each group's file name to its brushes. A brush has a
// "name", a "tip" ({"shape": "circle" | "square" | "image", "picture": a stamp image of
// resources/images for an image tip, then any of the tip's own settings}), optionally a
// "secondTip" of the same form (the dual brush), a "pattern" (a pattern picture of
// resources/images) and "settings", the brush's own parameters by key. Every brush is built
// through the engine and written as the brushes library writes it, with a stored identifier
// derived from its group and name, so that writing again gives the same identifiers.
//
// A key the brush or tip does not have, or a value its parameter cannot hold as given, stops the
// run: the description says exactly what ships.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavImageStamp.h"
#include "engine/brushes/TavSquareStamp.h"
#include "engine/gpu/TavGLDriverLifetime.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/storage/TavStorage2.h"
#include "engine/presets/TavBrushesPresetGroup.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "platform/TLSettings.h"
#include "util/TavResources.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int64_t kOneComponent8BitFormat = 1;

// The namespace of the built-in brushes' identifiers (a version 5 identifier of "Tavlora brushes").
const QUuid kIdentifierNamespace = QUuid::createUuidV5(QUuid(), QByteArrayLiteral("Tavlora brushes"));

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

QImage picture(const QString& name)
{
    const QImage image = TavResources::imageNamed(name);
    if (image.isNull()) fail(QStringLiteral("no picture named %1").arg(name));
    return image;
}

// Sets each value on the item's saved parameters and checks that the parameter holds it.
void applySettings(TavPresetItem& item, const QVariantMap& settings, const QString& where)
{
    TavProperties& set = *item.properties();
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        const auto property = set.propertyForKey(it.key());
        if (!property || !property->save()) fail(QStringLiteral("%1: no setting %2").arg(where, it.key()));
        bool number = false;
        const float wanted = it.value().toFloat(&number);
        if (!number) fail(QStringLiteral("%1: %2 is not a number").arg(where, it.key()));
        set.setFloatForKey(wanted, it.key());
        const float held = set.floatForKey(it.key());
        if (std::fabs(held - wanted) > 1e-4f * std::max(1.0f, std::fabs(wanted)))
            fail(QStringLiteral("%1: %2 holds %3, not %4").arg(where, it.key()).arg(double(held)).arg(double(wanted)));
    }
}

std::shared_ptr<TavStamp> tipFromDescription(QVariantMap description, const QString& where)
{
    const QString shape = description.take(QStringLiteral("shape")).toString();
    const QString pictureName = description.take(QStringLiteral("picture")).toString();
    std::shared_ptr<TavStamp> tip;
    if (shape == QLatin1String("circle")) {
        tip = TavPresetItem::create<TavCircleStamp>();
    } else if (shape == QLatin1String("square")) {
        tip = TavPresetItem::create<TavSquareStamp>();
    } else if (shape == QLatin1String("image")) {
        const auto item = TavImagePresetItem::imageWithOSImage(picture(pictureName));
        item->setNameQuiet(pictureName);
        tip = TavImageStamp::createWithImageItem(item);
    } else {
        fail(QStringLiteral("%1: no tip shape %2").arg(where, shape));
    }
    if (!pictureName.isEmpty() && shape != QLatin1String("image")) fail(QStringLiteral("%1: only image tips have a picture").arg(where));
    applySettings(*tip, description, where + QStringLiteral(" tip"));
    return tip;
}

std::shared_ptr<TavBrushPresetItem> brushFromDescription(const QString& group, const QVariantMap& description)
{
    const QString name = description.value(QStringLiteral("name")).toString();
    const QString where = group + QLatin1Char('/') + name;
    for (const QString& key : description.keys())
        if (!QStringList{"name", "tip", "secondTip", "pattern", "settings"}.contains(key)) fail(QStringLiteral("%1: unknown entry %2").arg(where, key));
    auto brush = TavBrushPresetItem::createWithStamp(tipFromDescription(description.value(QStringLiteral("tip")).toMap(), where));
    brush->setNameQuiet(name);
    brush->setStoredIdentifier(QUuid::createUuidV5(kIdentifierNamespace, where.toUtf8()).toString(QUuid::WithoutBraces).toUpper());
    if (description.contains(QStringLiteral("secondTip")))
        brush->setSecondStamp(tipFromDescription(description.value(QStringLiteral("secondTip")).toMap(), where + QStringLiteral(" second")));
    if (description.contains(QStringLiteral("pattern"))) {
        const QString patternName = description.value(QStringLiteral("pattern")).toString();
        const auto pattern = TavImagePresetItem::createWithOSImage<TavPatternPresetItem>(picture(patternName));
        // The pattern pictures are grey: one component holds them at a quarter of the bytes.
        pattern->storage()->convertToFormat(kOneComponent8BitFormat);
        pattern->setNameQuiet(patternName);
        brush->setPattern(pattern);
    }
    applySettings(*brush, description.value(QStringLiteral("settings")).toMap(), where);
    return brush;
}

void writeGroup(const QString& folder, const QString& group, const QVariantList& descriptions)
{
    if (descriptions.isEmpty()) fail(QStringLiteral("%1 has no brushes").arg(group));
    const QString url = QDir(folder).filePath(group + QStringLiteral(".tavlora_brushes"));
    const auto file = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>(url, TavBrushPresetItem::presetItemClass());
    QStringList names;
    for (const QVariant& description : descriptions) {
        const auto brush = brushFromDescription(group, description.toMap());
        if (names.contains(brush->name())) fail(QStringLiteral("%1: two brushes named %2").arg(group, brush->name()));
        names.append(brush->name());
        file->addItemQuiet(brush);
    }
    if (const auto error = file->saveJSON()) fail(QStringLiteral("%1 not written: %2").arg(url, error->message));
    file->cleanup();
}

}  // namespace

int main(int argc, char** argv)
{
    TavGPUContext::prepareApplication();
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION.json OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    TLSettings::registerDefaults();
    QFile description(QString::fromLocal8Bit(argv[1]));
    if (!description.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], argv[1], qPrintable(description.errorString()));
        return 1;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(description.readAll(), &parseError);
    if (!document.isObject()) {
        std::fprintf(stderr, "%s: %s is not a JSON object: %s\n", argv[0], argv[1], qPrintable(parseError.errorString()));
        return 1;
    }
    try {
        const QVariantMap groups = document.object().toVariantMap();
        for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) writeGroup(QString::fromLocal8Bit(argv[2]), it.key(), it.value().toList());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    TavGLDriverLifetime::keepDriversLoadedAtExit();
    return 0;
}
