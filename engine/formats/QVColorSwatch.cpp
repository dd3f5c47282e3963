/*
 * Builds swatch dictionaries for two kinds of swatch file and reads the 10-byte binary record of
 * one of them. Each toDictionary() starts with its model and value type, picks the component set
 * from the model, and leaves the name and components to the shared addNameAndComponents(). A model
 * that matches no set still gives a dictionary, just without components.
 */
#include "engine/formats/QVColorSwatch.h"

#include "engine/formats/TavDataZIP.h"
#include "engine/formats/TavInterchangeDictionaries.h"

namespace {

constexpr int64_t kACORGB = 0, kACOHSB = 1, kACOCMYK = 2, kACOLab = 7, kACOGrey = 8;
constexpr qsizetype kSwatchRecordLength = 10;

}  // namespace

void QVColorSwatch::addNameAndComponents(QVariantMap& dictionary, Components components) const
{
    // Tests for null, not for empty, so a name that was set to an empty text is still written.
    if (!m_name.isNull()) dictionary.insert(interchange::kName, m_name);
    const auto add = [&](const QString& key, const QVariant& value) {
        if (value.isValid()) dictionary.insert(key, value);
    };
    switch (components) {
    case Components::Four:
        // Four adds z here and falls through for w, x and y, so the three-component case is
        // written once.
        add(interchange::kZ, m_z);
        [[fallthrough]];
    case Components::Three:
        add(interchange::kW, m_w);
        add(interchange::kX, m_x);
        add(interchange::kY, m_y);
        break;
    case Components::Grey:
        add(interchange::kZ, m_w);
        break;
    case Components::None:
        break;
    }
}

QVariantMap QVACOColorSwatch::toDictionary() const
{
    QVariantMap dictionary{{interchange::kColorModel, qlonglong(m_colorModel)}, {interchange::kValueType, interchange::kValueTypeInt16}};
    const Components components = m_colorModel == kACOCMYK                                                ? Components::Four
                                  : m_colorModel == kACORGB || m_colorModel == kACOHSB || m_colorModel == kACOLab ? Components::Three
                                  : m_colorModel == kACOGrey                                              ? Components::Grey
                                                                                                           : Components::None;
    addNameAndComponents(dictionary, components);
    return dictionary;
}

QVariantMap QVASEColorSwatch::toDictionary() const
{
    QVariantMap dictionary{{interchange::kColorModel, m_colorModel},
                           {interchange::kValueType, interchange::kValueTypeFloat32},
                           {interchange::kColorType, qlonglong(m_colorType)}};
    if (!m_groupName.isNull()) dictionary.insert(interchange::kGroupName, m_groupName);
    // The comparison is exact, so the trailing space in "RGB " counts.
    const Components components = m_colorModel == QLatin1String("CMYK")   ? Components::Four
                                  : m_colorModel == QLatin1String("RGB ") ? Components::Three
                                  : m_colorModel == QLatin1String("Gray") ? Components::Grey
                                                                          : Components::None;
    addNameAndComponents(dictionary, components);
    return dictionary;
}

namespace zip {

std::optional<QVACOColorSwatch> colorSwatchAtOffset(const QByteArray& data, qsizetype offset)
{
    // The dereferences below rest on this check. Subtracting from the size cannot overflow as
    // offset + 10 could: with 25 bytes the last accepted offset is 15, and with 4 bytes the limit
    // is -6, which rejects every offset.
    if (offset < 0 || offset > data.size() - kSwatchRecordLength) return std::nullopt;
    QVACOColorSwatch swatch;
    swatch.setColorModel(*bigEndianUnsignedShortAtOffset(data, offset));
    swatch.setWCoordinate(uint(*bigEndianUnsignedShortAtOffset(data, offset + 2)));
    swatch.setXCoordinate(uint(*bigEndianUnsignedShortAtOffset(data, offset + 4)));
    swatch.setYCoordinate(uint(*bigEndianUnsignedShortAtOffset(data, offset + 6)));
    swatch.setZCoordinate(uint(*bigEndianUnsignedShortAtOffset(data, offset + 8)));
    return swatch;
}

}  // namespace zip
