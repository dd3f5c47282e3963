// The text tool's style: its properties and dictionary keys, the conversions between the style and
// text attributes, and the style writes into the selected text layers.

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavMerger.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavStringObject.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/text/TavFontManager.h"
#include "engine/text/TavTextColor.h"
#include "engine/text/TavTextLayer.h"
#include "engine/tools/TavTextTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavUndoManager.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

// The names under which the two slots find their defaults: buildProperties hands them to the
// property table and registerStyleSlots registers the getters under the same names, so both places
// must use these constants.
const QString kDefaultFontFamilyName = QStringLiteral("defaultFontFamily");
const QString kDefaultFontTypefaceName = QStringLiteral("defaultFontTypeface");

TavFontManager& fonts() { return TavFontManager::sharedInstance(); }

// QString's == treats a null and an empty string as equal, but here null means "several families
// or typefaces", so nullness is compared as well: QString() and "" count as different.
bool sameNullable(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }

// Null string to null object, and back to a null string in stringOf, so the mixed marker survives
// a trip through the property slots.
std::shared_ptr<TavPropertyObject> stringObject(const QString& string)
{
    return string.isNull() ? nullptr : TavStringObject::create(string);
}

QString stringOf(const std::shared_ptr<TavPropertyObject>& object)
{
    // A null object and an object of another type both fail the cast and give a null string, which
    // the setters take as the mixed marker.
    const auto string = std::dynamic_pointer_cast<TavStringObject>(object);
    return string ? string->string() : QString();
}

// A pt-sized length shown with two decimals in pixels.
void makePointLength(TavProperty& property)
{
    property.setUnitProcessor(TavUnitProcessor::createWithType(1));
    property.setDefaultUnit(TavUnitPoints);
    property.setDisplayUnit(TavUnitPoints);
    property.setPxUnitDecimalPlaces(2);
}

// The common value of a list of run values (a null entry counting as 0); 0 when they differ or
// the list is empty.
double commonNumber(const QVariantList& values)
{
    // Underline runs {1, 1} give 1; {1, null} gives 0, because the null entry reads as 0 and so
    // differs from the first.
    if (values.isEmpty()) return 0;
    const double first = values.first().toDouble();
    const bool allEqual = std::all_of(values.begin(), values.end(), [&](const QVariant& v) { return v.toDouble() == first; });
    return allEqual ? first : 0;
}

std::optional<TavParagraphStyle> paragraphOf(const QVariant& value)
{
    // The type is compared exactly, so a run without a paragraph style gives nullopt instead of a
    // default-constructed style that would look like a real one.
    if (value.metaType() != QMetaType::fromType<TavParagraphStyle>()) return std::nullopt;
    return value.value<TavParagraphStyle>();
}

TavTextRange wholeRange(const TavAttributedString& string) { return {0, string.length()}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building, reading and writing

void TavTextTool::commonInit()
{
    // installObservers calls shared_from_this, so this may run only once a shared_ptr owns the
    // tool, not from a constructor.
    TavTool::commonInit();
    installObservers();
}

void TavTextTool::buildProperties()
{
    TavTool::buildProperties();
    addColorSlot();
    const auto& props = properties();
    // Nil must be allowed for both slots, since a null family or typeface is the marker of a mixed
    // selection.
    props->addObjectNamedDefaultObjectNameNilAllowed(kFontFamilyKey, kDefaultFontFamilyName, true);
    props->addObjectNamedDefaultObjectNameNilAllowed(kFontTypefaceKey, kDefaultFontTypefaceName, true);

    // The range starts at 0, not at 1, so that it includes the marker for several sizes.
    const auto size = props->addRangedPropertyWithKey(kFontSizeKey, QStringLiteral("Font Size"), 0, 1000, kDefaultFontSize, 1);
    size->setIncrementStep(1);
    makePointLength(*size);
    size->setDisabledString(QString(""));
    size->setToolTipName(QStringLiteral("Set the font Size"));
    props->addRangedPropertyWithKey(kFontUnderlineKey, QStringLiteral("Font Underline"), 0, 1, 0, 1);
    props->addRangedPropertyWithKey(kFontStrikethroughKey, QStringLiteral("Font Strikethrough"), 0, 1, 0, 1);
    // The upper bound is the mixed marker itself, so that 100 fits the range beside the real
    // alignments, which start at 1.
    props->addRangedPropertyWithKey(kTextAlignmentKey, QStringLiteral("Text Alignment"), 1, kMixedAlignment, 1, 1)
        ->setDataObj(TavPresetManager::sharedInstance().textAlignmentsPresetContainer());
    props->addRangedPropertyWithKey(kTextSuperscriptKey, QStringLiteral("Text Superscript"), -1, 1, 0, 1);
    const auto lineHeight = props->addRangedPropertyWithKey(kTextLineHeightKey, QStringLiteral("Line Height"), 0.1f, 5, 1, 100);
    lineHeight->setIncrementStep(0.01f);
    lineHeight->setDefaultUnit(TavUnitPercent);
    lineHeight->setDisplayUnit(TavUnitPercent);
    const auto kerning = props->addRangedPropertyWithKey(kTextKerningKey, QStringLiteral("Text Kerning"), -200, 1000, 0, 1);
    kerning->setIncrementStep(1);
    makePointLength(*kerning);

    // The fields are set directly, not through the setters, so building neither reports changes
    // nor consults the font catalogue. The save comes last because it reads size and alignment
    // from the properties added above.
    registerStyleSlots();
    m_fontFamily = m_defaultFontFamily;
    m_fontTypeface = m_defaultFontTypeface;
    saveCorrectPropertyValuesIfPossible();
}

void TavTextTool::registerStyleSlots()
{
    // The slots live in the tool's own table, so the raw pointer never outlives the tool.
    registerObjectAccessors(
        kFontFamilyKey, [this] { return stringObject(m_fontFamily); },
        [this](const std::shared_ptr<TavPropertyObject>& object) { setFontFamily(stringOf(object)); });
    // Writes through the slots go through the same setters as direct calls, so a family set by way
    // of the property table also gets its typeface adjusted.
    registerObjectAccessors(
        kFontTypefaceKey, [this] { return stringObject(m_fontTypeface); },
        [this](const std::shared_ptr<TavPropertyObject>& object) { setFontTypeface(stringOf(object)); });
    // The defaults get a getter only, so this registration offers no way to write them.
    registerObjectGetter(kDefaultFontFamilyName, [this] { return stringObject(m_defaultFontFamily); });
    registerObjectGetter(kDefaultFontTypefaceName, [this] { return stringObject(m_defaultFontTypeface); });
}

void TavTextTool::readDictionary(const QVariantMap& dictionary)
{
    TavTool::readDictionary(dictionary);
    // A missing key or a value that is not a string falls back to the default; a number stored
    // under the key is not converted.
    const auto stored = [&](const QString& key, const QString& fallback) {
        const QVariant value = dictionary.value(key);
        return value.typeId() == QMetaType::QString ? value.toString() : fallback;
    };
    // The names are taken as stored, without asking the catalogue, so a tool saved with a font
    // that is not installed keeps its names. fontFromProperties copes with such a pair when a font
    // is needed.
    m_fontFamily = stored(kFontFamilyKey, m_defaultFontFamily);
    m_fontTypeface = stored(kFontTypefaceDictionaryKey, m_defaultFontTypeface);
    saveCorrectPropertyValuesIfPossible();
}

QVariantMap TavTextTool::dictionaryValue()
{
    // A mixed style cannot be stored as null names, so the tool itself is changed to the defaults
    // first, with the setters' reports. When both are null, setFontFamily may already fill in the
    // typeface, and the second line then does nothing.
    if (m_fontFamily.isNull()) setFontFamily(m_defaultFontFamily);
    if (m_fontTypeface.isNull()) setFontTypeface(m_defaultFontTypeface);
    QVariantMap dictionary = TavTool::dictionaryValue();
    dictionary.insert(kFontFamilyKey, m_fontFamily);
    dictionary.insert(kFontTypefaceDictionaryKey, m_fontTypeface);
    return dictionary;
}

std::shared_ptr<TavPresetItem> TavTextTool::copy() const
{
    // Family and typeface are plain fields outside the numeric properties, so they are carried
    // over by hand. If either is null, the save leaves the copy's last good pair as it was.
    const auto tool = std::static_pointer_cast<TavTextTool>(TavTool::copy());
    tool->m_fontFamily = m_fontFamily;
    tool->m_fontTypeface = m_fontTypeface;
    tool->saveCorrectPropertyValuesIfPossible();
    return tool;
}

// ---------------------------------------------------------------------------------------------
// Family and typeface

void TavTextTool::setFontFamily(const QString& family)
{
    // Setting the current value again ends here without a report, which also stops a listener that
    // writes the same family back from looping.
    if (sameNullable(family, m_fontFamily)) return;
    const QString oldFamily = m_fontFamily;
    // The new family is in place before setFontTypeface runs, so a listener to the typeface's
    // report already sees the family it belongs to. A null family skips the whole block and leaves
    // the typeface alone; callers that want both mixed clear it themselves.
    m_fontFamily = family;
    if (!family.isNull()) {
        if (fonts().fontExistsForFamilyName(family)) {
            // The typeface is translated only if the old family really had it: going from a family
            // with "Bold" to one without it looks up the old font's PostScript name and asks the
            // new family for the nearest typeface. If neither family has the name, it stays as it
            // is.
            if (!fonts().fontExistsForFamilyNameAndTypefaceName(family, m_fontTypeface) &&
                fonts().fontExistsForFamilyNameAndTypefaceName(oldFamily, m_fontTypeface)) {
                const QString oldFont = fonts().postscriptNameForFamilyNameAndTypefaceName(oldFamily, m_fontTypeface);
                setFontTypeface(fonts().typefaceNameForFamilyNameSimilarToPostscriptName(family, oldFont));
            }
            if (m_fontTypeface.isNull()) setFontTypeface(fonts().defaultTypefaceNameForFamilyName(family));
        } else {
            // The typeface goes to its default together with the family, as a typeface of the old
            // family need not exist in the default one.
            m_fontFamily = m_defaultFontFamily;
            setFontTypeface(m_defaultFontTypeface);
        }
    }
    // Reported last, when family and typeface fit together. It is also sent when an unknown name
    // fell back to the default, so a listener showing the refused name can refresh.
    objectChanged(kFontFamilyKey);
}

void TavTextTool::setFontTypeface(const QString& typeface)
{
    // The name is not checked against the family here; null is accepted as the marker, and an
    // unknown typeface is dealt with in fontFromProperties.
    if (sameNullable(typeface, m_fontTypeface)) return;
    m_fontTypeface = typeface;
    objectChanged(kFontTypefaceKey);
}

TavFont TavTextTool::fontFromProperties()
{
    // The markers must go first: a null family has no font to look up, and a size of 0 would
    // otherwise end up in the font. This call can therefore change the tool's style, not just read
    // it.
    updatePropertiesToCorrectValuesIfNecessaryQuiet(true);
    QString name = fonts().fontExistsForFamilyNameAndTypefaceName(m_fontFamily, m_fontTypeface)
                       ? fonts().postscriptNameForFamilyNameAndTypefaceName(m_fontFamily, m_fontTypeface)
                       : fonts().postscriptNameForFamilyNameAndTypefaceName(m_fontFamily, QString());
    // A family without fonts (the defaults not installed) still gives text a font.
    if (name.isEmpty()) name = TavFontManager::defaultTavFontName();
    return TavFont::fontWithNameSize(name, properties()->floatForKey(kFontSizeKey));
}

// ---------------------------------------------------------------------------------------------
// The style as text attributes

QVariantMap TavTextTool::stringAttributesDictFromProperties()
{
    const auto& props = properties();
    TavParagraphStyle paragraph = TavParagraphStyle::defaultParagraphStyle();
    paragraph.alignment = TavFontManager::tavTextAlignmentToSystemTextAlignment(props->integerForKey(kTextAlignmentKey));
    paragraph.lineHeightMultiple = props->floatForKey(kTextLineHeightKey);
    const TavFont font = fontFromProperties();
    // Numbers are stored as plain ints and floats because updatePropertiesWithAttributes reads
    // them back with toInt and toFloat. A tool without a colour item writes black, the same colour
    // setColorFromAttribute assumes for a missing attribute.
    return {{TavAttributedString::fontAttributeName, QVariant::fromValue(font)},
            {TavAttributedString::foregroundColorAttributeName,
             QVariant::fromValue(TavTextColor{m_color ? m_color->color() : TavColor::black(), {}})},
            {TavAttributedString::underlineStyleAttributeName, props->integerForKey(kFontUnderlineKey)},
            {TavAttributedString::strikethroughStyleAttributeName, props->integerForKey(kFontStrikethroughKey)},
            {TavAttributedString::kernAttributeName, props->floatForKey(kTextKerningKey)},
            {TavAttributedString::paragraphStyleAttributeName, QVariant::fromValue(paragraph)},
            {TavAttributedString::superscriptAttributeName, props->integerForKey(kTextSuperscriptKey)}};
}

TavAttributedString TavTextTool::defaultNewText()
{
    return TavAttributedString(QStringLiteral("Text"), stringAttributesDictFromProperties());
}

// ---------------------------------------------------------------------------------------------
// Text attributes to the style

void TavTextTool::updatePropertiesWithFonts(const QVariantList& fontValues)
{
    // Runs without a font are dropped before comparing, so they do not make a selection mixed:
    // {Bold 12, null} still shows Bold 12. If no font is left, family, typeface and size keep
    // their present values.
    std::vector<TavFont> list;
    for (const QVariant& value : fontValues)
        if (value.metaType() == QMetaType::fromType<TavFont>()) list.push_back(value.value<TavFont>());
    if (list.empty()) return;
    const auto familyOf = [](const TavFont& font) { return fonts().familyNameForFont(font); };
    // Fonts without a catalogued typeface take one common name, so two of them compare as equal
    // and the null marker stays reserved for a real mixture.
    const auto typefaceOf = [](const TavFont& font) {
        const QString typeface = fonts().typefaceNameForFont(font);
        return typeface.isNull() ? kUncataloguedTypeface : typeface;
    };
    const TavFont& first = list.front();
    const bool familiesDiffer = std::any_of(list.begin(), list.end(), [&](const TavFont& f) { return familyOf(f) != familyOf(first); });
    const bool typefacesDiffer = std::any_of(list.begin(), list.end(), [&](const TavFont& f) { return typefaceOf(f) != typefaceOf(first); });
    // Differing families clear the typeface too, even if the typeface names agree: "Bold" of two
    // families shows as null and null. It needs its own call because setFontFamily(null) does not
    // touch the typeface.
    if (familiesDiffer) {
        setFontFamily(QString());
        setFontTypeface(QString());
    } else {
        // The order matters: setFontFamily may pick a similar or default typeface of its own,
        // which the next line replaces with the one found in the text or with the marker.
        setFontFamily(familyOf(first));
        setFontTypeface(typefacesDiffer ? QString() : typefaceOf(first));
    }
    const bool sizesDiffer = std::any_of(list.begin(), list.end(), [&](const TavFont& f) { return f.pointSize != first.pointSize; });
    properties()->setFloatForKey(sizesDiffer ? 0 : float(first.pointSize), kFontSizeKey);
}

void TavTextTool::updatePropertiesWithParagraphs(const QVariantList& paragraphs)
{
    // A run without a paragraph style counts as alignment 1, so it makes the selection mixed
    // beside a run with any other alignment.
    const auto alignmentOf = [](const QVariant& value) {
        const auto paragraph = paragraphOf(value);
        return paragraph ? TavFontManager::systemTextAlignmentToTavTextAlignment(paragraph->alignment) : 1;
    };
    int alignment = 1;
    float lineHeight = 0;
    if (!paragraphs.isEmpty()) {
        alignment = alignmentOf(paragraphs.first());
        for (const QVariant& value : paragraphs) {
            // Once set to 100 the value stays there, since no real alignment equals it: for 1, 2,
            // 1 the second entry differs from 1 and gives 100, and the third differs from 100 and
            // gives 100 again.
            if (alignmentOf(value) != alignment) alignment = kMixedAlignment;
            // Line height has no mixed marker; the largest multiple wins, so 1.2 and 1.5 show 1.5.
            if (const auto paragraph = paragraphOf(value)) lineHeight = std::max(lineHeight, paragraph->lineHeightMultiple);
        }
    }
    properties()->setIntegerForKey(alignment, kTextAlignmentKey);
    // A result of 0 means that no run sets a multiple. It is shown as 1, because 0 lies below the
    // property's range of 0.1 to 5.
    properties()->setFloatForKey(lineHeight == 0 ? 1 : lineHeight, kTextLineHeightKey);
}

void TavTextTool::setColorFromAttribute(const QVariant& color)
{
    const TavColor components =
        color.metaType() == QMetaType::fromType<TavTextColor>() ? color.value<TavTextColor>().components : TavColor::black();
    m_color = TavColorPresetItem::colorWithColor(components);
    objectChanged(QStringLiteral("color"));
}

void TavTextTool::updatePropertiesWithAttributes(const QVariantMap& attributes)
{
    const QVariant font = attributes.value(TavAttributedString::fontAttributeName);
    // A missing font passes an empty list, which leaves the font part of the style unchanged,
    // whereas the missing numbers below read as 0 and switch their attribute off.
    updatePropertiesWithFonts(font.isValid() ? QVariantList{font} : QVariantList());
    const auto& props = properties();
    props->setIntegerForKey(attributes.value(TavAttributedString::underlineStyleAttributeName).toInt(), kFontUnderlineKey);
    props->setIntegerForKey(attributes.value(TavAttributedString::strikethroughStyleAttributeName).toInt(), kFontStrikethroughKey);
    props->setIntegerForKey(attributes.value(TavAttributedString::superscriptAttributeName).toInt(), kTextSuperscriptKey);
    props->setFloatForKey(attributes.value(TavAttributedString::kernAttributeName).toFloat(), kTextKerningKey);
    setColorFromAttribute(attributes.value(TavAttributedString::foregroundColorAttributeName));
    // The list holds one entry even when the attribute is missing; the invalid entry then resets
    // alignment and line height to 1 instead of keeping the old values.
    updatePropertiesWithParagraphs({attributes.value(TavAttributedString::paragraphStyleAttributeName)});
    // Has to follow the updates above, since it remembers whatever the style holds now and skips
    // the markers among it.
    saveCorrectPropertyValuesIfPossible();
}

void TavTextTool::updatePropertiesWithStringInRange(const TavAttributedString& string, TavTextRange range)
{
    const auto runs = [&](const QString& name) { return string.attributesInRangeAttributeName(range, name); };
    updatePropertiesWithFonts(string.fontsInRange(range));
    const auto& props = properties();
    // Differing values of these four attributes become 0, which cannot be told from a real 0: text
    // that is half underlined shows as not underlined.
    props->setIntegerForKey(int(commonNumber(runs(TavAttributedString::underlineStyleAttributeName))), kFontUnderlineKey);
    props->setIntegerForKey(int(commonNumber(runs(TavAttributedString::strikethroughStyleAttributeName))), kFontStrikethroughKey);
    props->setIntegerForKey(int(commonNumber(runs(TavAttributedString::superscriptAttributeName))), kTextSuperscriptKey);
    props->setFloatForKey(float(commonNumber(runs(TavAttributedString::kernAttributeName))), kTextKerningKey);
    const QVariantList colors = runs(TavAttributedString::foregroundColorAttributeName);
    // The colour has no mixed marker, so the first run decides. An empty list gives an invalid
    // value here and therefore black.
    setColorFromAttribute(colors.value(0));
    updatePropertiesWithParagraphs(runs(TavAttributedString::paragraphStyleAttributeName));
    saveCorrectPropertyValuesIfPossible();
}

void TavTextTool::updatePropertiesFromSelectedLayers()
{
    // Writing into the layers can close an undo group, which comes back here through undoChanged.
    // Without this check the style would be read again from layers that are only partly rewritten.
    if (m_applyingToLayers) return;
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto layers = image ? image->layers().selectedTextLayers() : TavImage3::MergerList();
    TavAttributedString joined;
    bool anyText = false;
    for (const auto& merger : layers) {
        const auto layer = std::dynamic_pointer_cast<TavTextLayer>(merger);
        if (!layer || !layer->attributedString()) continue;
        // Replacing an empty range at the end appends the text: with "ab" already joined, "cd"
        // goes in at {2, 0}. The selection can then be handled as one string whose runs come from
        // all its layers.
        joined = joined.stringWithReplacedCharactersInRange({joined.length(), 0}, *layer->attributedString());
        // Kept apart from the joined length, so that a selected layer with an empty text still
        // counts as a text layer.
        anyText = true;
    }
    if (!anyText) {
        // Not quiet, so that listeners showing a marker learn of the values that replace it.
        updatePropertiesToCorrectValuesIfNecessaryQuiet(false);
        return;
    }
    // The property changes below may make a listener call updateAttributeInSelectedLayers, which
    // returns at once while this is set; otherwise merely selecting layers could rewrite them. The
    // rollback restores the flag on leaving the scope.
    const QScopedValueRollback<bool> reading(m_readingFromLayers, true);
    updatePropertiesWithStringInRange(joined, wholeRange(joined));
}

// ---------------------------------------------------------------------------------------------
// Markers and last good values

void TavTextTool::saveCorrectPropertyValuesIfPossible()
{
    // Family and typeface are remembered only as a pair. With one family and several typefaces the
    // typeface is null, so neither is saved and the previous complete pair stays.
    if (!m_fontFamily.isNull() && !m_fontTypeface.isNull()) {
        m_lastGoodFontFamily = m_fontFamily;
        m_lastGoodFontTypeface = m_fontTypeface;
    }
    const auto& props = properties();
    if (const float size = props->floatForKey(kFontSizeKey); size != 0) m_lastGoodFontSize = size;
    if (const int alignment = props->integerForKey(kTextAlignmentKey); alignment != kMixedAlignment) m_lastGoodAlignment = alignment;
}

void TavTextTool::updatePropertiesToCorrectValuesIfNecessaryQuiet(bool quiet)
{
    if (m_fontFamily.isNull() || m_fontTypeface.isNull()) {
        // Copies are taken because setFontFamily reports its change, and a listener could cause a
        // new save before the typeface is set; both names must come from the same saved pair.
        const QString family = m_lastGoodFontFamily;
        const QString typeface = m_lastGoodFontTypeface;
        // Family first: it may choose a typeface to replace a null one, and the next call then
        // puts the remembered typeface in its place.
        setFontFamily(family);
        setFontTypeface(typeface);
    }
    const auto& props = properties();
    // If both kinds of report were already blocked by a caller, they must stay blocked afterwards,
    // so only the call that did the blocking lifts it.
    const bool wasQuiet = props->blockDelegate() && props->blockNotifications();
    if (quiet) props->disableDelegateAndNotifications();
    if (props->floatForKey(kFontSizeKey) == 0) props->setFloatForKey(m_lastGoodFontSize, kFontSizeKey);
    if (props->integerForKey(kTextAlignmentKey) == kMixedAlignment) props->setIntegerForKey(m_lastGoodAlignment, kTextAlignmentKey);
    if (quiet && !wasQuiet) props->enableDelegateAndNotifications();
}

// ---------------------------------------------------------------------------------------------
// Writing the style into the selected layers

std::optional<TavAttributedString> TavTextTool::stringWithAttributeFromProperties(const TavAttributedString& string,
                                                                                  const QString& attributeName)
{
    const auto& props = properties();
    const TavTextRange all = wholeRange(string);
    // Fits only attributes whose whole value is replaced. Font size, line height and alignment are
    // parts of a font or paragraph style and use their own functions below, so that the rest of
    // each run's font or paragraph is not overwritten.
    const auto withValue = [&](const QVariant& value) { return string.stringWithValueForAttributeInRange(value, attributeName, all); };
    if (attributeName == TavAttributedString::underlineStyleAttributeName) return withValue(props->integerForKey(kFontUnderlineKey));
    if (attributeName == TavAttributedString::strikethroughStyleAttributeName) return withValue(props->integerForKey(kFontStrikethroughKey));
    if (attributeName == TavAttributedString::kernAttributeName) return withValue(props->floatForKey(kTextKerningKey));
    if (attributeName == TavAttributedString::superscriptAttributeName) return withValue(props->integerForKey(kTextSuperscriptKey));
    if (attributeName == TavAttributedString::foregroundColorAttributeName) {
        if (!m_color) return std::nullopt;
        return withValue(QVariant::fromValue(TavTextColor{m_color->color(), {}}));
    }
    // The sizes of the runs are kept, so changing the family of a text that mixes 12 and 30 leaves
    // both sizes. Making the font also replaces any markers in the style.
    if (attributeName == TavAttributedString::fontAttributeName) return string.stringWithFontKeepingFontSizeInRange(fontFromProperties(), all);
    if (attributeName == kFontSizeAttributeName) {
        const float size = props->floatForKey(kFontSizeKey);
        // The mixed marker must not be written as a real size, so 0 is taken as the default of 30.
        return string.stringWithFontSizeInRange(size == 0 ? kDefaultFontSize : size, all);
    }
    if (attributeName == kLineHeightMultipleAttributeName) {
        const float multiple = props->floatForKey(kTextLineHeightKey);
        if (multiple == 0) return std::nullopt;
        return string.stringWithLineHeightInRange(multiple, all);
    }
    if (attributeName == kTextAlignmentAttributeName)
        return string.stringWithTextAlignmentInRange(TavFontManager::tavTextAlignmentToSystemTextAlignment(props->integerForKey(kTextAlignmentKey)),
                                                     all);
    return std::nullopt;
}

void TavTextTool::updateAttributeInSelectedLayers(const QString& attributeName)
{
    if (m_readingFromLayers || attributeName.isNull()) return;
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image || image->isTyping()) return;
    const auto layers = image->layers().selectedTextLayers();
    if (layers.isEmpty()) return;
    // Held until the method returns, so it covers the undo registration, the layer changes and the
    // notifications they cause.
    const QScopedValueRollback<bool> applying(m_applyingToLayers, true);
    QList<TextLayerChange> entries;
    for (const auto& merger : layers) {
        const auto layer = std::dynamic_pointer_cast<TavTextLayer>(merger);
        if (!layer || !layer->attributedString()) continue;
        const auto rewritten = stringWithAttributeFromProperties(*layer->attributedString(), attributeName);
        // Nothing has been written yet, as the loop only collects entries, so leaving here drops
        // the whole change rather than applying it to some of the layers.
        if (!rewritten) return;
        entries.append({layer, *rewritten, attributeName});
    }
    updateTextLayersWithArray(entries);
    TavCanvasRequests::updateCanvasContent();
}

void TavTextTool::updateTextLayersWithArray(const QList<TextLayerChange>& entries)
{
    // Reached through the undo call further down, whose handler calls this method again. Only the
    // old texts go back: registering a step here would leave an inverse of the step being removed,
    // and the outer call goes on to redraw the layers.
    if (details::isRemovingUndo()) {
        for (const TextLayerChange& entry : entries) entry.merger->setStringQuiet(entry.string);
        return;
    }
    if (entries.isEmpty()) return;
    // The image of the first entry supplies the undo manager for all of them, so the entries must
    // belong to one document.
    const auto image = std::dynamic_pointer_cast<TavImage3>(entries.first().merger->image());
    if (!image || !image->undoManager()) return;
    TavUndoManager& undoManager = *image->undoManager();
    QString details;
    // For two layers a and b and a size change this gives ";a-fontSize;b-fontSize". Another
    // attribute, set of layers or order of layers gives a different string and so starts a new
    // step.
    for (const TextLayerChange& entry : entries) details += QStringLiteral(";%1-%2").arg(entry.merger->identifier(), entry.attribute);
    // While a real undo or redo runs, this call comes from a step's handler; merging then would
    // undo a further step in the middle of it.
    if (!undoManager.isUndoing() && !undoManager.isRedoing()) {
        // The same attribute on the same layers again (a slider drag): the step restores the
        // texts from before the first change.
        const auto aux = image->undoAuxData();
        if (aux && aux->value(kUndoTextDetailsKey).toString() == details) {
            // Dragging the size from 30 to 31 and 32: the second change first takes back the step
            // to 31, which restores 30, then records 30 and writes 32. One undo therefore returns
            // to 30. The undo has to lie between the start and finish calls, or the handler would
            // treat it as an ordinary undo.
            image->startRemovingUndo();
            undoManager.undo();
            image->finishRemovingUndo();
        }
    }
    // The old texts must be read after a merge has restored them and before the loop at the end
    // overwrites them. A layer without a text is recorded with an empty one.
    QList<TextLayerChange> undoEntries;
    for (const TextLayerChange& entry : entries)
        undoEntries.append({entry.merger, entry.merger->attributedString().value_or(TavAttributedString()), entry.attribute});
    {
        TavUndoStepGuard step(image, "TavTextTool::updateTextLayersWithArray");
        // The handler calls this same method with the old texts, and that call registers the texts
        // it replaces, which is what makes redo work. The entries share ownership of their layers,
        // so a layer stays alive as long as a step refers to it.
        undoManager.registerUndoWithTargetHandler(sharedTextTool(), [undoEntries](const std::shared_ptr<TavTextTool>& tool) {
            tool->updateTextLayersWithArray(undoEntries);
        });
        step.finalizeWithTitleAuxData(kEditTextStepName, QVariantMap{{kUndoTextDetailsKey, details}});
    }
    for (const TextLayerChange& entry : entries) {
        // The buffer is updated after the text is set, so that it is built from the new string.
        entry.merger->setStringQuiet(entry.string);
        entry.merger->updateTextLayerBuffer();
    }
    TavCanvasRequests::updateCanvasContent();
}

// ---------------------------------------------------------------------------------------------
// Observers

void TavTextTool::installObservers()
{
    const auto self = sharedTextTool();
    // The list keeps the observers with the tool. Closed undo groups are watched as well as undo
    // and redo, since a newly recorded step may also have changed the selected texts.
    m_observers = {
        TavObserver::observeNotificationTargetSelector(TavFontManager::fontListDidChangeNotification, self, &TavTextTool::fontListChanged),
        TavObserver::observeNotificationTargetSelector(TavMerger::TavSelectedLayerDidChange, self, &TavTextTool::selectedLayersChanged),
        TavObserver::observeNotificationTargetSelector(TavUndoManager::DidUndoChangeNotification, self, &TavTextTool::undoChanged),
        TavObserver::observeNotificationTargetSelector(TavUndoManager::DidRedoChangeNotification, self, &TavTextTool::undoChanged),
        TavObserver::observeNotificationTargetSelector(TavUndoManager::DidCloseUndoGroupNotification, self, &TavTextTool::undoChanged),
    };
}

void TavTextTool::fontListChanged(const TavNotification&)
{
    // An installed pair stays untouched. Otherwise both names change together, because the old
    // typeface may not exist in the default family.
    if (fonts().fontExistsForFamilyNameAndTypefaceName(m_fontFamily, m_fontTypeface)) return;
    m_fontFamily = m_defaultFontFamily;
    m_fontTypeface = m_defaultFontTypeface;
}

// Unlike undoChanged this does not ask whether the tool is active, so the style follows the
// selection while another tool is in use.
void TavTextTool::selectedLayersChanged(const TavNotification&) { updatePropertiesFromSelectedLayers(); }

void TavTextTool::undoChanged(const TavNotification& notification)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // The notification can come from the undo manager of another document, so its sender is
    // compared with the active image's own before the layers are read.
    if (isActive() && image && notification.object<TavUndoManager>() == image->undoManager()) updatePropertiesFromSelectedLayers();
}
