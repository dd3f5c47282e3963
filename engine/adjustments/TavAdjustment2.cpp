#include "engine/adjustments/TavAdjustment2.h"

#include "engine/layers/TavKeptDictionary.h"
#include "platform/TavException.h"
#include "platform/TavLocalization.h"

namespace {

struct Kind {
    const char* type;
    const char* name;
};

constexpr Kind kKinds[] = {{"brightness-contrast", "Brightness/Contrast"},
                           {"invert", "Invert"},
                           {"vibrance", "Vibrance"},
                           {"posterize", "Posterize"},
                           {"threshold", "Threshold"},
                           {"hue-saturation", "Hue/Saturation"},
                           {"shadows-highlights", "Shadows/Highlights"},
                           {"temperature-tint", "Temperature/Tint"},
                           {"exposure-gamma", "Exposure/Gamma"},
                           {"color-balance", "Color Balance"},
                           {"black-and-white", "Black & White"},
                           {"levels", "Levels"},
                           {"curves", "Curves"},
                           {"gradient-map", "Gradient Map"},
                           {"selective-color", "Selective Color"},
                           {"selective-hsl", "Selective HSL"}};

bool registerKinds()
{
    for (const QString& type : TavAdjustment2::adjustmentTypes())
        TavMerger::registerType(type, [type] { return TavAdjustment2::newEmptyWithType(type); });
    return true;
}

const bool tavAdjustment2Registered = registerKinds();

}  // namespace

const QStringList& TavAdjustment2::adjustmentTypes()
{
    static const QStringList types = [] {
        QStringList list;
        for (const Kind& kind : kKinds) list.append(QString::fromLatin1(kind.type));
        return list;
    }();
    return types;
}

TavMerger::Ptr TavAdjustment2::newEmptyWithType(const QString& type)
{
    return Ptr(new TavAdjustment2(type));
}

std::shared_ptr<TavAdjustment2> TavAdjustment2::createWithAdjustmentTypeImage(const QString& type, const ImagePtr& image)
{
    auto node = std::static_pointer_cast<TavAdjustment2>(newEmptyWithType(type));
    node->initWithImage(image);
    return node;
}

QString TavAdjustment2::adjustmentName() const
{
    for (const Kind& kind : kKinds) {
        if (m_type == QLatin1String(kind.type)) return TavLocalization::tr("Adjustments", kind.name);
    }
    return {};
}

void TavAdjustment2::resetAdjustments()
{
    throw TavUnimplemented(QStringLiteral("resetAdjustments: in %1").arg(m_type).toStdString());
}

void TavAdjustment2::applyQuickAdjustment()
{
    throw TavUnimplemented(QStringLiteral("applyQuickAdjustment: in %1").arg(m_type).toStdString());
}

void TavAdjustment2::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    TavProcessorMerger::initWithDictionaryImage(dictionary, image);
    m_keptDictionary = dictionary;
}

void TavAdjustment2::copyFrom(const TavMerger& source, const ImagePtr& image)
{
    TavProcessorMerger::copyFrom(source, image);
    m_keptDictionary = static_cast<const TavAdjustment2&>(source).m_keptDictionary;
}

QVariantMap TavAdjustment2::dictionaryValue()
{
    return TavKeptDictionary::merged(m_keptDictionary, TavProcessorMerger::dictionaryValue());
}
