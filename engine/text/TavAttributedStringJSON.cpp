// The JSON form of styled text, as text layers save it and Photoshop type layers are converted into it:
// {"string": text, "attributes": [{"range": [location, length], "attributes": {key: value, …}}, …]}.
// The form comes from files: every entry's type is checked before use, a malformed run is skipped,
// and ranges are clipped to the text in 64 bits.

#include "engine/text/TavAttributedString.h"

#include "engine/text/TavFontManager.h"
#include "engine/text/TavParagraphStyle.h"
#include "engine/text/TavTextColor.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// These keys are part of the saved form. If one is renamed, texts saved before lose that entry
// when read.
const QString kString = QStringLiteral("string");
const QString kAttributes = QStringLiteral("attributes");
const QString kRange = QStringLiteral("range");
const QString kFontName = QStringLiteral("name");
const QString kFontSize = QStringLiteral("size");
const QString kAlignment = QStringLiteral("alignment");
const QString kLineHeight = QStringLiteral("lineHeight");
// JSON keys of the attributes whose JSON key differs from the attribute's name.
const QString kColorKey = QStringLiteral("color");
// The attribute itself is named "NSSuperScript", so reading and writing must translate through the
// table below.
const QString kSuperscriptKey = QStringLiteral("superscript");

// An exact type match without conversion, so a value that merely converts to the type does not
// pass.
template<class T>
bool holds(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<T>();
}

std::optional<double> numberOf(const QVariant& value)
{
    // Lists the number types instead of trying a conversion, because QVariant would also turn the
    // text "12" or a boolean into a number.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Infinity and NaN are refused here, so the readers below need not test for them.
        if (std::isfinite(number)) return number;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<int> int32Of(const QVariant& value)
{
    // Passing through double loses nothing, since it holds every 32-bit integer exactly. 3.0 reads
    // as 3, while 3.5 and 2147483648 are refused. The limits are tested before the cast because
    // casting a number outside them is undefined.
    const std::optional<double> number = numberOf(value);
    if (!number || std::trunc(*number) != *number || *number < std::numeric_limits<qint32>::min() ||
        *number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return int(*number);
}

std::optional<TavTextRange> rangeOf(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    const QVariantList pair = value.toList();
    // Must come before the two elements are accessed.
    if (pair.size() != 2) return std::nullopt;
    const std::optional<int> location = int32Of(pair[0]);
    const std::optional<int> length = int32Of(pair[1]);
    if (!location || !length || *location < 0 || *length < 0) return std::nullopt;
    return TavTextRange(*location, *length);
}

// In the readers, nothing means a malformed entry and costs the whole run. A font that is not
// installed is no such case, as its name is replaced.
std::optional<QVariant> fontFromJSON(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap entry = value.toMap();
    const QVariant name = entry.value(kFontName);
    const std::optional<double> size = numberOf(entry.value(kFontSize));
    if (name.typeId() != QMetaType::QString || !size) return std::nullopt;
    const QString postscriptName = TavFontManager::sharedInstance().installedPostscriptNameOrDefault(name.toString());
    // Rounded to float like the size fontJSON writes, so a size that was saved and read again
    // stays the same.
    return QVariant::fromValue(TavFont{postscriptName, double(float(*size))});
}

std::optional<QVariant> colorFromJSON(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    const QVariantList components = value.toList();
    // Further components are ignored and alpha becomes 1: [1, 0, 0, 0.5] reads as opaque red. This
    // matches colorJSON, which writes three.
    if (components.size() < 3) return std::nullopt;
    double rgb[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> component = numberOf(components[i]);
        if (!component) return std::nullopt;
        rgb[i] = double(float(*component));
    }
    return QVariant::fromValue(TavTextColor{{rgb[0], rgb[1], rgb[2], 1}, {}});
}

std::optional<QVariant> paragraphFromJSON(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap entry = value.toMap();
    TavParagraphStyle style = TavParagraphStyle::defaultParagraphStyle();
    // Set explicitly, so an entry without an alignment reads as left whatever the default style
    // holds.
    style.alignment = TavParagraphStyle::Left;
    // A missing key keeps the value set above, but a key with an unusable value rejects the whole
    // paragraph entry. The line height below follows the same rule.
    if (entry.contains(kAlignment)) {
        const std::optional<int> alignment = int32Of(entry.value(kAlignment));
        if (!alignment) return std::nullopt;
        // The saved form numbers alignments differently from the text system; paragraphJSON
        // converts back.
        style.alignment = TavFontManager::tavTextAlignmentToSystemTextAlignment(*alignment);
    }
    if (entry.contains(kLineHeight)) {
        const std::optional<double> multiple = numberOf(entry.value(kLineHeight));
        if (!multiple) return std::nullopt;
        style.lineHeightMultiple = float(*multiple);
    }
    return QVariant::fromValue(style);
}

// Underline, strikethrough and superscript styles, read and written alike.
std::optional<QVariant> integerOf(const QVariant& value)
{
    const std::optional<int> integer = int32Of(value);
    if (!integer) return std::nullopt;
    return QVariant(*integer);
}

std::optional<QVariant> kerningFromJSON(const QVariant& value)
{
    // Kerning 0 is accepted here and removed by the tidying at the end of createWithJSONDict.
    const std::optional<double> kerning = numberOf(value);
    if (!kerning) return std::nullopt;
    return QVariant(float(*kerning));
}

std::optional<QVariant> fontJSON(const QVariant& value)
{
    if (!holds<TavFont>(value)) return std::nullopt;
    const TavFont font = value.value<TavFont>();
    return QVariantMap{{kFontName, TavFontManager::postscriptNameForFont(font)}, {kFontSize, double(float(font.pointSize))}};
}

// Alpha is not written.
std::optional<QVariant> colorJSON(const QVariant& value)
{
    if (!holds<TavTextColor>(value)) return std::nullopt;
    const TavColor color = value.value<TavTextColor>().components;
    return QVariantList{color.r, color.g, color.b};
}

std::optional<QVariant> paragraphJSON(const QVariant& value)
{
    if (!holds<TavParagraphStyle>(value)) return std::nullopt;
    const TavParagraphStyle style = value.value<TavParagraphStyle>();
    // Both keys are written even when they hold default values, so the result of reading does not
    // depend on the default style.
    return QVariantMap{{kAlignment, TavFontManager::systemTextAlignmentToTavTextAlignment(style.alignment)},
                       {kLineHeight, double(style.lineHeightMultiple)}};
}

std::optional<QVariant> kerningJSON(const QVariant& value)
{
    const std::optional<double> kerning = numberOf(value);
    if (!kerning) return std::nullopt;
    return double(float(*kerning));
}

// One row per kept attribute: its name, its JSON key, how a JSON value reads and how the attribute's
// value writes (nothing for a value of the wrong type).
struct AttributeForm {
    // Name and key are references, so a row may only name strings that outlive the table, such as
    // static members and the constants above. A temporary would dangle.
    const QString& name;
    const QString& key;
    std::optional<QVariant> (*read)(const QVariant&);
    std::optional<QVariant> (*write)(const QVariant&);
};

const std::array<AttributeForm, 7>& attributeForms()
{
    using S = TavAttributedString;
    // A new kept attribute needs a row here and an entry in tavloraAttributes. Without the row it
    // is neither saved nor read; without the entry stringWithRemovedNotUsedAttributes drops it.
    // The array size has to follow.
    static const std::array<AttributeForm, 7> forms{{
        {S::fontAttributeName, S::fontAttributeName, fontFromJSON, fontJSON},
        {S::foregroundColorAttributeName, kColorKey, colorFromJSON, colorJSON},
        {S::underlineStyleAttributeName, S::underlineStyleAttributeName, integerOf, integerOf},
        {S::strikethroughStyleAttributeName, S::strikethroughStyleAttributeName, integerOf, integerOf},
        {S::paragraphStyleAttributeName, S::paragraphStyleAttributeName, paragraphFromJSON, paragraphJSON},
        {S::superscriptAttributeName, kSuperscriptKey, integerOf, integerOf},
        {S::kernAttributeName, S::kernAttributeName, kerningFromJSON, kerningJSON},
    }};
    return forms;
}

// The run's attributes read from their JSON entries; nothing when one of them is malformed.
std::optional<QVariantMap> attributesOfRun(const QVariantMap& entries)
{
    QVariantMap attributes;
    // Walks the table and not the entries, so an unknown key is ignored instead of making the run
    // malformed.
    for (const AttributeForm& form : attributeForms()) {
        const auto entry = entries.constFind(form.key);
        if (entry == entries.cend()) continue;
        const std::optional<QVariant> value = form.read(*entry);
        // Values already read from this run are given up too.
        if (!value) return std::nullopt;
        attributes.insert(form.name, *value);
    }
    return attributes;
}

}  // namespace

QVariantMap TavAttributedString::jsonDict() const
{
    QVariantList runs;
    for (const Run& run : m_runs) {
        QVariantMap entries;
        for (const AttributeForm& form : attributeForms()) {
            const auto attribute = run.attributes.constFind(form.name);
            if (attribute == run.attributes.cend()) continue;
            // Writing is milder than reading: a value of the wrong type loses only its own entry,
            // and the run's other attributes are still saved.
            if (const std::optional<QVariant> value = form.write(*attribute)) entries.insert(form.key, *value);
        }
        // A run with nothing to write may be left out, because characters that no saved run covers
        // read back without attributes.
        if (entries.isEmpty()) continue;
        runs.append(QVariantMap{{kRange, QVariantList{run.location, run.length}}, {kAttributes, entries}});
    }
    return {{kString, m_string}, {kAttributes, runs}};
}

TavAttributedString TavAttributedString::createWithJSONDict(const QVariantMap& dictionary)
{
    const QVariant text = dictionary.value(kString);
    // Starts as a single run without attributes over the whole text, onto which the saved runs are
    // laid in their order.
    TavAttributedString string(text.typeId() == QMetaType::QString ? text.toString() : QString());
    const QVariant runs = dictionary.value(kAttributes);
    if (runs.typeId() != QMetaType::QVariantList) return string;
    for (const QVariant& runValue : runs.toList()) {
        if (runValue.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap run = runValue.toMap();
        const std::optional<TavTextRange> range = rangeOf(run.value(kRange));
        const QVariant entries = run.value(kAttributes);
        if (!range || entries.typeId() != QMetaType::QVariantMap) continue;
        // A saved range [8, 10] on a text of 10 characters keeps characters 8 and 9. A run that
        // lies wholly outside is skipped before its attributes are read.
        const TavTextRange clipped = range->clippedTo(string.length());
        if (clipped.isEmpty()) continue;
        // The run is read completely before anything is applied, so a malformed one leaves no
        // partial change.
        const std::optional<QVariantMap> attributes = attributesOfRun(entries.toMap());
        if (!attributes) continue;
        // Saved runs may overlap: different attributes add up, and for the same one the later run
        // wins. Kerning 1 on [0, 5] followed by kerning 2 on [3, 4] leaves 1 on characters 0 to 2
        // and 2 on characters 3 to 6.
        for (auto it = attributes->cbegin(); it != attributes->cend(); ++it) string.addAttributeValueRange(it.key(), it.value(), clipped);
    }
    return string.stringWithFixedAttributes();
}

QStringList TavAttributedString::missingFontsInJSONDict(const QVariantMap& dictionary)
{
    QStringList missing;
    const TavFontManager& catalogue = TavFontManager::sharedInstance();
    // Conversions of a wrong type give empty lists and maps, so a malformed run ends at the name
    // test below without checks in between. Ranges and sizes are not looked at, so the font of a
    // run that createWithJSONDict skips is listed too.
    for (const QVariant& run : dictionary.value(kAttributes).toList()) {
        // The attribute's name can serve as the key here because the table gives the font the same
        // string for both.
        const QVariant font = run.toMap().value(kAttributes).toMap().value(fontAttributeName);
        const QVariant name = font.toMap().value(kFontName);
        if (name.typeId() != QMetaType::QString) continue;
        const QString postscriptName = name.toString();
        if (!catalogue.fontExistsForPostscriptName(postscriptName) && !missing.contains(postscriptName))
            missing.append(postscriptName);
    }
    return missing;
}
