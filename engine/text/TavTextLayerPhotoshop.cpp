// The text of a Photoshop type layer, converted from its parsed engine data into the text JSON and
// the layer's transform. The engine data is outside input: every index, array length and number is
// checked, and a type layer whose data fails a check converts to nothing (its pixel layer stays).

#include "engine/text/TavFontManager.h"
#include "engine/text/TavTextLayer.h"

#include <QVariantList>

#include <cmath>
#include <limits>

namespace {

// The reading of an engine-data array of style or paragraph runs: each run's range within the text
// and its sheet.
struct EngineRun {
    // Counted in QString units, the same units as text.size(), which readRuns checks the runs
    // against.
    qint64 location = 0;
    qint64 length = 0;
    QVariantMap sheet;
};

QVariantMap mapAt(const QVariantMap& dictionary, const QString& key) { return dictionary.value(key).toMap(); }

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A whole number, or none for anything else (a fraction, a text, a list, an infinity).
std::optional<qint64> wholeNumber(const QVariant& value)
{
    if (!isNumber(value)) return std::nullopt;
    const double number = value.toDouble();
    // The limit comes before the cast below, since casting a double outside the range of qint64 is
    // undefined. It also lets callers add a result to a text position without overflow.
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(number);
}

// The sheet the set's index names; an empty sheet when the index is absent, none when it is outside
// the set.
std::optional<QVariantMap> defaultSheet(const QVariantMap& resources, const QString& indexKey, const QString& setKey, const QString& sheetKey)
{
    // An absent index is acceptable because the runs may carry each value themselves. An index
    // that is present but is a fraction or a text fails like one outside the set.
    if (!resources.contains(indexKey)) return QVariantMap();
    const auto index = wholeNumber(resources.value(indexKey));
    const QVariantList set = resources.value(setKey).toList();
    // A set that is missing or is no list reads as empty, so every index is outside it and the
    // conversion stops.
    if (!index || *index < 0 || *index >= set.size()) return std::nullopt;
    return set.at(*index).toMap().value(sheetKey).toMap();
}

// The runs of "StyleRun" or "ParagraphRun" with the sheet at the path within each run; none when a
// length is no whole number or negative, the run array is shorter than the lengths, or the runs
// reach past the text. No run array at all gives no runs.
std::optional<std::vector<EngineRun>> readRuns(const QVariantMap& runs, const QString& runKey, const QString& sheetKey, qint64 textLength)
{
    const QVariantList lengths = runs.value(QStringLiteral("RunLengthArray")).toList();
    const QVariantList array = runs.value(QStringLiteral("RunArray")).toList();
    // The lengths decide how many runs there are. Surplus entries in the run array are ignored,
    // but too few would make the at(i) below read past its end.
    if (array.size() < lengths.size()) return std::nullopt;
    std::vector<EngineRun> result;
    result.reserve(size_t(lengths.size()));
    qint64 location = 0;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        const auto length = wholeNumber(lengths.at(i));
        // The null test must come first, as the others dereference the length. Runs may end before
        // the text does; only reaching past it is refused.
        if (!length || *length < 0 || location + *length > textLength) return std::nullopt;
        // Runs follow one another without gaps, so the lengths 3 and 2 give the ranges (0, 3) and
        // (3, 2). A run without the sheet gets an empty one, and its values then come from the
        // default sheet.
        result.push_back({location, *length, mapAt(array.at(i).toMap(), runKey).value(sheetKey).toMap()});
        location += *length;
    }
    return result;
}

// A number that is present must be finite.
bool hasBadNumber(const QVariantMap& sheet, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QVariant value = sheet.value(QLatin1String(key));
        // An absent key passes, because lookups fall back to the default sheet and each reader
        // decides what a value missing from both means.
        if (value.isValid() && (!isNumber(value) || !std::isfinite(value.toDouble()))) return true;
    }
    return false;
}

// A colour of type 0 or 1 needs its four components.
bool hasShortColor(const QVariantMap& sheet)
{
    const QVariantMap color = mapAt(sheet, QStringLiteral("FillColor"));
    if (!color.contains(QStringLiteral("Type")) || !color.contains(QStringLiteral("Values"))) return false;
    const auto type = wholeNumber(color.value(QStringLiteral("Type")));
    // Other types, and a type that is no whole number, pass here without a look at their
    // components. For a type such as 2, colorFromColorDict returns a fixed colour.
    if (type != 0 && type != 1) return false;
    const QVariantList values = color.value(QStringLiteral("Values")).toList();
    return values.size() < 4 || !std::all_of(values.begin(), values.end(), isNumber);
}

bool isBadStyleSheet(const QVariantMap& sheet)
{
    return hasBadNumber(sheet, {"Font", "FontSize", "Leading", "Tracking", "FontBaseline", "Underline", "Strikethrough"}) || hasShortColor(sheet);
}

// The scale of the transform once its rotation is taken out: (horizontal, vertical).
std::pair<double, double> unrotatedScale(const QTransform& transform)
{
    // The angle is that of the transformed x axis. Turning back by it makes b zero up to rounding,
    // so the vertical scale is the size of d alone and a shear counts towards the horizontal one.
    // The matrix (0, 2, -2, 0), a quarter turn at double size, gives (2, 2); a shear with xx, yx
    // and yy all 1 gives about (1.41, 1).
    const double angle = std::atan2(transform.m12(), transform.m11());
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    // The transform followed by a rotation by -angle.
    const double a = transform.m11() * c - transform.m12() * s;
    const double b = transform.m11() * s + transform.m12() * c;
    const double cc = transform.m21() * c - transform.m22() * s;
    const double d = transform.m21() * s + transform.m22() * c;
    return {std::sqrt(a * a + cc * cc), std::sqrt(b * b + d * d)};
}

// Zero must fail as well as NaN and infinity, because transformFromPSDDict divides by this scale.
bool isUsableScale(double scale) { return std::isfinite(scale) && scale > 0; }

// The result is still the layer's own alignment number, which the caller passes through
// TavFontManager. The numbers are not in the same order: 1 becomes 3, 2 stays 2, and 0 or any
// other value becomes 1.
int alignmentFromJustification(qint64 justification)
{
    switch (justification) {
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 1;
    }
}

}  // namespace

QVariant TavTextLayer::getDataFromStyleSheet(const QVariantMap& sheet, const QVariantMap& defaultStyleSheet, const QString& key)
{
    // Presence decides, not validity: a key the run's sheet holds wins even if its value is empty.
    return sheet.contains(key) ? sheet.value(key) : defaultStyleSheet.value(key);
}

std::optional<TavColor> TavTextLayer::colorFromColorDict(const QVariantMap& color)
{
    if (!color.contains(QStringLiteral("Type")) || !color.contains(QStringLiteral("Values"))) return std::nullopt;
    const QVariantList values = color.value(QStringLiteral("Values")).toList();
    // A missing component reads 0.
    const auto component = [&](qsizetype index) { return double(values.value(index).toFloat()); };
    // Component 0 is not read. Type 1 with the values 1, 0.5, 0.25, 0 gives the colour 0.5, 0.25,
    // 0, and type 0 takes its grey from component 1. A dictionary without type or values gives
    // none instead, which the caller turns into black.
    switch (color.value(QStringLiteral("Type")).toInt()) {
    case 1:
        return TavColor(component(1), component(2), component(3), 1);
    case 0:
        return TavColor::grey(component(1), 1);
    default:
        return TavColor(1, 0, 0, 1);
    }
}

QTransform TavTextLayer::transformFromDict(const QVariantMap& dictionary)
{
    // Missing entries read 0, so a missing transformation becomes an all-zero matrix. Its scale is
    // 0, and both conversions refuse it through isUsableScale.
    const auto number = [&](const char* key) { return dictionary.value(QLatin1String(key)).toDouble(); };
    return QTransform(number("xx"), number("xy"), number("yx"), number("yy"), number("tx"), number("ty"));
}

std::optional<QVariantMap> TavTextLayer::jsonDictFromPSDDict(const QVariantMap& dictionary) const
{
    const double res = resolution();
    const QTransform transform = transformFromDict(mapAt(dictionary, QStringLiteral("textTransformation")));
    // Only the vertical scale goes into the font sizes. transformFromPSDDict divides the matrix by
    // the same value, so the two methods must keep using the same scale or the text changes size.
    const float scale = float(unrotatedScale(transform).second);
    if (!isUsableScale(scale)) return std::nullopt;

    const QVariantMap engine = mapAt(mapAt(dictionary, QStringLiteral("textAttributes")), QStringLiteral("EngineData"));
    const QVariant engineDictValue = engine.value(QStringLiteral("EngineDict"));
    if (engineDictValue.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap engineDict = engineDictValue.toMap();
    const QVariantMap resources = mapAt(engine, QStringLiteral("ResourceDict"));

    QString text = mapAt(engineDict, QStringLiteral("Editor")).value(QStringLiteral("Text")).toString();
    // Both replacements swap one character for one, so the text keeps its length and the run
    // ranges, which count characters of the stored text, still fit.
    text.replace(QChar(13), QChar(10));
    text.replace(QChar(3), QChar(10));

    const auto styleDefault = defaultSheet(resources, QStringLiteral("TheNormalStyleSheet"), QStringLiteral("StyleSheetSet"),
                                           QStringLiteral("StyleSheetData"));
    const auto paragraphDefault = defaultSheet(resources, QStringLiteral("TheNormalParagraphSheet"), QStringLiteral("ParagraphSheetSet"),
                                               QStringLiteral("Properties"));
    const auto styleRuns = readRuns(mapAt(engineDict, QStringLiteral("StyleRun")), QStringLiteral("StyleSheet"),
                                    QStringLiteral("StyleSheetData"), text.size());
    const auto paragraphRuns = readRuns(mapAt(engineDict, QStringLiteral("ParagraphRun")), QStringLiteral("ParagraphSheet"),
                                        QStringLiteral("Properties"), text.size());
    // The default style is tested last, once it is known to exist, and once for all runs. Each
    // run's own sheet is tested in the loop before its values are used.
    if (!styleDefault || !paragraphDefault || !styleRuns || !paragraphRuns || isBadStyleSheet(*styleDefault)) return std::nullopt;

    const QVariantList fontSet = resources.value(QStringLiteral("FontSet")).toList();
    const float toPoints = float(scale * 72 / res);
    QVariantList runs;
    for (const EngineRun& run : *styleRuns) {
        if (isBadStyleSheet(run.sheet)) return std::nullopt;
        const auto lookup = [&](const QString& key) { return getDataFromStyleSheet(run.sheet, *styleDefault, key); };
        const auto fontIndex = wholeNumber(lookup(QStringLiteral("Font")));
        // A font given neither by the run nor by the default style ends the conversion too, since
        // no index is read then.
        if (!fontIndex || *fontIndex < 0 || *fontIndex >= fontSet.size()) return std::nullopt;
        const QString fontName = fontSet.at(*fontIndex).toMap().value(QStringLiteral("Name")).toString();
        // The transform's scale and the change from pixels to points both go into the size: a
        // FontSize of 12 at scale 2 and resolution 144 gives 12 * 2 * 72 / 144 = 12.
        const float size = lookup(QStringLiteral("FontSize")).toFloat() * scale * 72 / float(res);
        const bool autoLeading = lookup(QStringLiteral("AutoLeading")).toBool();
        // A leading of the default style is scaled by the transform only, as the format's own
        // reader does; the run's own leading is converted to points like the size.
        const QVariant leadingValue = lookup(QStringLiteral("Leading"));
        const float leading = run.sheet.contains(QStringLiteral("Leading")) ? leadingValue.toFloat() * toPoints : leadingValue.toFloat() * scale;
        float lineHeight = 1;
        if (!autoLeading) {
            // Line height is stored as a multiple of 1.2 times the size: a leading of 21.6 at size
            // 12 gives 21.6 / 14.4 = 1.5. A size of 0 makes the quotient infinite or NaN, and the
            // line height then stays 1.
            const float multiple = leading / (size * 1.2f);
            if (std::isfinite(multiple) && multiple > 0) lineHeight = multiple;
        }
        const std::optional<TavColor> color = colorFromColorDict(lookup(QStringLiteral("FillColor")).toMap());
        const TavColor rgb = color.value_or(TavColor::black());

        QVariantMap attributes{{QStringLiteral("color"), QVariantList{rgb.r, rgb.g, rgb.b}},
                               {QStringLiteral("font"), QVariantMap{{QStringLiteral("name"), fontName}, {QStringLiteral("size"), double(size)}}},
                               {QStringLiteral("paragraph"), QVariantMap{{QStringLiteral("lineHeight"), double(lineHeight)}}}};
        for (const char* key : {"Underline", "Strikethrough"}) {
            const QVariant value = lookup(QLatin1String(key));
            // Values above 1 are stored as 1. When neither sheet has the key, the attribute is
            // left out rather than written as 0.
            if (value.isValid()) attributes.insert(QString::fromLatin1(key).toLower(), std::min(value.toInt(), 1));
        }
        if (const QVariant tracking = lookup(QStringLiteral("Tracking")); tracking.isValid())
            attributes.insert(QStringLiteral("kerning"), double(tracking.toFloat() / 100));
        if (const QVariant baseline = lookup(QStringLiteral("FontBaseline")); baseline.isValid()) {
            const int shift = baseline.toInt();
            // 0 and 1 are kept and 2 becomes -1. Any other value adds no attribute.
            if (shift == 0 || shift == 1 || shift == 2) attributes.insert(QStringLiteral("superscript"), shift == 2 ? -1 : shift);
        }
        runs.append(QVariantMap{{QStringLiteral("range"), QVariantList{run.location, run.length}}, {QStringLiteral("attributes"), attributes}});
    }

    TavAttributedString string =
        TavAttributedString::createWithJSONDict({{QStringLiteral("string"), text}, {QStringLiteral("attributes"), runs}});
    // Alignment is set on the finished string because paragraph runs have their own ranges, which
    // need not match the style runs. A justification that is missing or no whole number counts as
    // 0.
    for (const EngineRun& run : *paragraphRuns) {
        const auto justification =
            wholeNumber(getDataFromStyleSheet(run.sheet, *paragraphDefault, QStringLiteral("Justification"))).value_or(0);
        const int alignment = TavFontManager::tavTextAlignmentToSystemTextAlignment(alignmentFromJustification(justification));
        string = string.stringWithTextAlignmentInRange(alignment, {run.location, run.length});
    }
    return string.jsonDict();
}

std::optional<QTransform> TavTextLayer::transformFromPSDDict(const QVariantMap& dictionary, const TavAttributedString& string) const
{
    // Pixels per point: the string measures in points, while the layer's translation is in pixels.
    // At resolution 144 this is 2.
    const float k = float(resolution() / 72.0);
    const TavRect rendering = string.renderingRectForTextWidth(0);
    const double renderingWidth = rendering.width() * k;
    const double ascent = string.firstLineAscentForTextWidth(0);
    const int alignment = string.firstLineAlignment();

    const QTransform transform = transformFromDict(mapAt(dictionary, QStringLiteral("textTransformation")));
    const auto [sx, sy] = unrotatedScale(transform);
    if (!isUsableScale(sy)) return std::nullopt;

    double dx = 0;
    // The first line's alignment places the whole text. Centred text moves back by half its width,
    // right-aligned text by all of it, and other alignments stay at the stored position.
    if (alignment == TavParagraphStyle::Center)
        dx = -renderingWidth / 2;
    else if (alignment == TavParagraphStyle::Right)
        dx = -renderingWidth;
    const double dy = -ascent * k;

    // The font sizes already hold the vertical scale, so it is taken out here or it would apply
    // twice. What remains is rotation, shear, mirroring and any uneven stretch: xx 3 and yy 2
    // become 1.5 and 1. The translation is a position and is not divided.
    const QTransform unscaled(transform.m11() / sy, transform.m12() / sy, transform.m21() / sy, transform.m22() / sy, transform.dx(),
                              transform.dy());
    // The width was measured without the horizontal stretch left in the matrix, so the shift is
    // stretched to match; with scales 3 and 2 it grows by 1.5.
    const double f = dx * sx / sy;
    const double angle = std::atan2(unscaled.m12(), unscaled.m11());
    // The shift is along the text's own axes and is turned with the text before it is added. With
    // f -100 and dy -20, unrotated text moves by (-100, -20), and text at a quarter turn by (20,
    // -100).
    const double moveX = f * std::cos(angle) - dy * std::sin(angle);
    const double moveY = f * std::sin(angle) + dy * std::cos(angle);
    return QTransform(unscaled.m11(), unscaled.m12(), unscaled.m21(), unscaled.m22(), unscaled.dx() + moveX, unscaled.dy() + moveY);
}
