/*
 * Keeps styled text as one string and a sorted list of attribute runs, and edits, queries and
 * measures it. The runs are never empty and follow each other without gaps from 0 to the length,
 * which the searches by index rely on. Attribute edits share one path: clip the range, split runs
 * at its two ends, change the attributes between them, merge equal neighbours. The attribute
 * rewriters take that path on a copy and return the copy. Each measurement builds a new layout,
 * and nothing is cached.
 */
#include "engine/text/TavAttributedString.h"

#include "engine/text/TavLayoutManagerDelegate.h"
#include "engine/text/TavParagraphStyle.h"
#include "engine/text/TavRTFReader.h"
#include "engine/text/TavTextColor.h"
#include "engine/text/TavTextLayout.h"

#include <algorithm>

namespace {

QVariant fontValue(const TavFont& font) { return QVariant::fromValue(font); }

// The paragraph style of a run, the default one when it has none.
TavParagraphStyle paragraphStyleOf(const QVariant& value)
{
    // A run without a style hands in a null value, which fails the type test just as a value of
    // another type does.
    return value.metaType() == QMetaType::fromType<TavParagraphStyle>() ? value.value<TavParagraphStyle>()
                                                                        : TavParagraphStyle::defaultParagraphStyle();
}

}  // namespace

TavAttributedString::TavAttributedString(QString string, const QVariantMap& attributes) : m_string(std::move(string))
{
    // Empty text gets no run, so the attributes given with it are dropped.
    if (!m_string.isEmpty()) m_runs.push_back({0, m_string.size(), attributes});
}

bool operator==(const TavAttributedString& a, const TavAttributedString& b)
{
    return a.m_string == b.m_string && a.m_runs == b.m_runs;
}

QVariantMap TavAttributedString::attributesAtIndex(qint64 index) const
{
    // Also covers the empty text, where the step back from the search result would leave the list.
    if (index < 0 || index >= length()) return {};
    // Finds the first run that starts after the index; the one before it holds the character. With
    // runs starting at 0, 5 and 9, index 5 finds the run at 9 and steps back to the one at 5.
    const auto run = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                      [](qint64 i, const Run& r) { return i < r.location; });
    return std::prev(run)->attributes;
}

size_t TavAttributedString::splitAt(qint64 index)
{
    // At or past the end the run count is returned, which a caller can use as the exclusive end of
    // a loop.
    if (index >= length()) return m_runs.size();
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                        [](qint64 i, const Run& r) { return i < r.location; });
    // The index must not be negative. The first run starts at 0, so at least one run lies before
    // the search result and the subtraction cannot wrap.
    const size_t i = size_t(std::distance(m_runs.begin(), after)) - 1;
    Run& run = m_runs[i];
    if (run.location == index) return i;
    // Built before the run is shortened, because it needs the old length: a run of 10 from 0,
    // split at 4, becomes 4 from 0 and 6 from 4.
    Run tail{index, run.location + run.length - index, run.attributes};
    run.length = index - run.location;
    // The insertion can move the vector's storage, so the reference to the run must not be used
    // after it.
    m_runs.insert(m_runs.begin() + qsizetype(i) + 1, std::move(tail));
    return i + 1;
}

void TavAttributedString::mergeRuns()
{
    std::vector<Run> merged;
    merged.reserve(m_runs.size());
    for (Run& run : m_runs) {
        // Compares with the last merged run, so a whole chain collapses: equal runs of 4, 3 and 2
        // become one of 9. Adding lengths is enough because neighbours touch.
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().length += run.length;
        else
            merged.push_back(std::move(run));
    }
    m_runs = std::move(merged);
}

template<class Change>
void TavAttributedString::changeRunsInRange(TavTextRange range, Change change)
{
    const TavTextRange clipped = range.clippedTo(length());
    if (clipped.isEmpty()) return;
    // The start is split first. A split inserts a run and would shift an end index found earlier,
    // while the split at the later end leaves this one valid. For one run of 10 and the range from
    // 3 to 7, the indexes are 1 and 2, and only the middle one of three runs changes.
    const size_t first = splitAt(clipped.location);
    const size_t end = splitAt(clipped.end());
    for (size_t i = first; i < end; ++i) change(m_runs[i].attributes);
    // The splits and the change can both leave equal neighbours. Equality compares the run lists,
    // so unmerged runs would make equal texts differ.
    mergeRuns();
}

void TavAttributedString::appendStringWithAttributes(const QString& string, const QVariantMap& attributes)
{
    if (string.isEmpty()) return;
    if (!m_runs.empty() && m_runs.back().attributes == attributes)
        m_runs.back().length += string.size();
    else
        m_runs.push_back({length(), string.size(), attributes});
    // The text grows last, because a new run's location above is the old length.
    m_string += string;
}

TavAttributedString TavAttributedString::attributedSubstringFromRange(TavTextRange range) const
{
    const TavTextRange clipped = range.clippedTo(length());
    TavAttributedString part;
    for (const Run& run : m_runs) {
        // The overlap of run and range: a run from 5 to 9 and a range from 7 to 12 give 7 to 9.
        // For a run outside the range the start is not below the end, and nothing is copied.
        // Appending places the pieces from 0 again.
        const qint64 from = std::max(run.location, clipped.location);
        const qint64 to = std::min(run.location + run.length, clipped.end());
        if (from < to) part.appendStringWithAttributes(m_string.mid(from, to - from), run.attributes);
    }
    return part;
}

TavAttributedString TavAttributedString::stringWithReplacedCharactersInRange(TavTextRange range, const TavAttributedString& replacement) const
{
    const TavTextRange clipped = range.clippedTo(length());
    TavAttributedString result = attributedSubstringFromRange({0, clipped.location});
    // Appending run by run joins equal attributes at both seams, so no merge is needed afterwards.
    // An empty replacement adds nothing and thus deletes the range.
    const auto append = [&result](const TavAttributedString& piece) {
        for (const Run& run : piece.m_runs) result.appendStringWithAttributes(piece.m_string.mid(run.location, run.length), run.attributes);
    };
    append(replacement);
    append(attributedSubstringFromRange({clipped.end(), length() - clipped.end()}));
    return result;
}

void TavAttributedString::addAttributeValueRange(const QString& name, const QVariant& value, TavTextRange range)
{
    // Overwrites an earlier value of that name. A null value is stored here, whereas the rewriters
    // take null as removal.
    changeRunsInRange(range, [&](QVariantMap& attributes) { attributes.insert(name, value); });
}

void TavAttributedString::removeAttributeRange(const QString& name, TavTextRange range)
{
    changeRunsInRange(range, [&](QVariantMap& attributes) { attributes.remove(name); });
}

QStringList TavAttributedString::tavloraAttributes()
{
    return {fontAttributeName,     foregroundColorAttributeName, underlineStyleAttributeName,
            strikethroughStyleAttributeName, paragraphStyleAttributeName, superscriptAttributeName,
            kernAttributeName};
}

TavAttributedString TavAttributedString::stringWithRemovedNotUsedAttributes() const
{
    static const QStringList kept = tavloraAttributes();
    TavAttributedString copy(*this);
    copy.changeRunsInRange({0, length()}, [](QVariantMap& attributes) {
        // Erasing returns the next position, so the loop header has no step of its own; advancing
        // an erased iterator would be invalid.
        for (auto it = attributes.begin(); it != attributes.end();) it = kept.contains(it.key()) ? std::next(it) : attributes.erase(it);
    });
    return copy.stringWithFixedAttributes();
}

TavAttributedString TavAttributedString::stringWithFixedAttributes() const
{
    TavAttributedString copy(*this);
    copy.changeRunsInRange({0, length()}, [](QVariantMap& attributes) {
        // Runs that differed only in what is removed here are merged when the change ends.
        attributes.remove(originalFontAttributeName);
        const auto kerning = attributes.constFind(kernAttributeName);
        // No kerning and kerning 0 look alike, so only the absent form is kept and the two compare
        // equal. A value that does not convert to a number reads as 0 and is removed too.
        if (kerning != attributes.cend() && kerning->toDouble() == 0) attributes.remove(kernAttributeName);
    });
    return copy;
}

std::optional<TavFont> TavAttributedString::font() const
{
    if (m_runs.empty()) return std::nullopt;
    const QVariant value = m_runs.front().attributes.value(fontAttributeName);
    // Covers a first run without a font as well as a value of another type.
    if (value.metaType() != QMetaType::fromType<TavFont>()) return std::nullopt;
    return value.value<TavFont>();
}

QVariantList TavAttributedString::attributesInRangeAttributeName(TavTextRange range, const QString& name) const
{
    QVariantList values;
    const TavTextRange clipped = range.clippedTo(length());
    if (clipped.isEmpty()) return values;
    bool first = true;
    QVariant previous;
    for (const Run& run : m_runs) {
        // A run that only touches the range at either end has no character in it and is skipped.
        if (run.location + run.length <= clipped.location || run.location >= clipped.end()) continue;
        const QVariant value = run.attributes.value(name);
        // Neighbouring runs can differ in other attributes alone, so equal values in a row are
        // reported once: A, A, B, A gives A, B, A. The flag is needed because a null first value
        // would equal the initial null and be lost.
        if (first || value != previous) values.append(value);
        previous = value;
        first = false;
    }
    return values;
}

QVariantList TavAttributedString::fontsNamesInRange(TavTextRange range) const
{
    QVariantList names;
    // Neighbours were folded by the whole font value, not by the name.
    for (const QVariant& font : fontsInRange(range))
        names.append(font.isValid() ? QVariant(font.value<TavFont>().postscriptName) : QVariant());
    return names;
}

template<class Rewrite>
TavAttributedString TavAttributedString::stringWithRewrittenAttributeInRange(const QString& name, TavTextRange range,
                                                                             Rewrite rewrite) const
{
    TavAttributedString copy(*this);
    copy.changeRunsInRange(range, [&](QVariantMap& attributes) {
        // A run without the attribute passes a null value, which every rewrite function has to
        // cope with.
        const QVariant rewritten = rewrite(attributes.value(name));
        if (rewritten.isValid())
            attributes.insert(name, rewritten);
        else
            attributes.remove(name);
    });
    // Tidies the whole text, so kerning 0 outside the range is removed too.
    return copy.stringWithFixedAttributes();
}

TavAttributedString TavAttributedString::stringWithValueForAttributeInRange(const QVariant& value, const QString& name,
                                                                            TavTextRange range) const
{
    return stringWithRewrittenAttributeInRange(name, range, [&](const QVariant&) { return value; });
}

TavAttributedString TavAttributedString::stringWithFontKeepingFontSizeInRange(const TavFont& font, TavTextRange range) const
{
    return stringWithRewrittenAttributeInRange(fontAttributeName, range, [&](const QVariant& old) {
        // Only the name of the given font is used and its own size is ignored. A run without a
        // font asks for size 0.
        const double size = old.isValid() ? old.value<TavFont>().pointSize : 0;
        return fontValue(TavFont::fontWithNameSize(font.postscriptName, size));
    });
}

TavAttributedString TavAttributedString::stringWithFontSizeInRange(float size, TavTextRange range) const
{
    return stringWithRewrittenAttributeInRange(fontAttributeName, range, [&](const QVariant& old) {
        // The null value goes back unchanged, so a run without a font stays without one.
        if (!old.isValid()) return old;
        return fontValue(TavFont::fontWithNameSize(old.value<TavFont>().postscriptName, size));
    });
}

TavAttributedString TavAttributedString::stringWithScale(float scale) const
{
    return stringWithRewrittenAttributeInRange(fontAttributeName, {0, length()}, [&](const QVariant& old) {
        if (!old.isValid()) return old;
        const TavFont font = old.value<TavFont>();
        // Only font sizes change: 12 points at scale 0.5 become 6, while kerning and paragraph
        // styles stay as they are.
        return fontValue(TavFont::fontWithNameSize(font.postscriptName, font.pointSize * double(scale)));
    });
}

template<class Change>
TavAttributedString TavAttributedString::stringWithParagraphStylesChangedInRange(TavTextRange range, Change change) const
{
    // Without this exit the tidying at the end of the rewrite would still run on the text.
    if (range.clippedTo(length()).isEmpty()) return *this;
    return stringWithRewrittenAttributeInRange(paragraphStyleAttributeName, range, [&](const QVariant& old) {
        // The change works on a copy of the run's own style, so the fields it does not set keep
        // their values.
        TavParagraphStyle style = paragraphStyleOf(old);
        change(style);
        return QVariant::fromValue(style);
    });
}

TavAttributedString TavAttributedString::stringWithTextAlignmentInRange(int alignment, TavTextRange range) const
{
    return stringWithParagraphStylesChangedInRange(range, [&](TavParagraphStyle& style) { style.alignment = alignment; });
}

TavAttributedString TavAttributedString::stringWithLineHeightInRange(float multiple, TavTextRange range) const
{
    return stringWithParagraphStylesChangedInRange(range, [&](TavParagraphStyle& style) { style.lineHeightMultiple = multiple; });
}

TavAttributedString TavAttributedString::stringWithKerningInRange(float kerning, TavTextRange range) const
{
    return stringWithRewrittenAttributeInRange(kernAttributeName, range, [&](const QVariant&) {
        // Null makes the rewrite remove the attribute.
        return kerning == 0 ? QVariant() : QVariant(kerning);
    });
}

TavSize TavAttributedString::boundForTextWidth(float width) const
{
    if (m_string.isEmpty()) return {};
    const TavTextLayout layout(*this, width, &TavLayoutManagerDelegate::sharedInstance());
    const TavRect used = layout.usedRect();
    // The far corner rather than the size, so space before the used area counts: an area 50 wide
    // starting at x 10 gives 60.
    return {used.maxX(), used.maxY()};
}

TavRect TavAttributedString::renderingRectForTextWidth(float width) const
{
    return TavTextLayout(*this, width, &TavLayoutManagerDelegate::sharedInstance()).renderingRect();
}

TavRect TavAttributedString::renderingRawRectForTextWidth(float width) const
{
    return TavTextLayout(*this, width, &TavLayoutManagerDelegate::sharedInstance()).renderingRawRect();
}

double TavAttributedString::firstLineAscentForTextWidth(float width) const
{
    return TavTextLayout(*this, width, &TavLayoutManagerDelegate::sharedInstance()).firstLineAscent();
}

int TavAttributedString::firstLineAlignment() const
{
    for (const Run& run : m_runs) {
        // Runs without a style are passed over, so the first style found decides, even when it
        // starts further on in the text.
        const auto style = run.attributes.constFind(paragraphStyleAttributeName);
        if (style != run.attributes.cend()) return style->value<TavParagraphStyle>().alignment;
    }
    return TavParagraphStyle::Left;
}

TavAttributedString TavAttributedString::stringWithMatchedColorProfileTo(const QByteArray& colorSpace) const
{
    return stringWithRewrittenAttributeInRange(foregroundColorAttributeName, {0, length()}, [&](const QVariant& old) {
        // Runs without a colour stay without one.
        if (!old.isValid()) return old;
        return QVariant::fromValue(old.value<TavTextColor>().matchedToColorSpace(colorSpace));
    });
}

TavAttributedString TavAttributedString::stringWithAssignedColorProfileTo(const QByteArray& colorSpace) const
{
    return stringWithRewrittenAttributeInRange(foregroundColorAttributeName, {0, length()}, [&](const QVariant& old) {
        if (!old.isValid()) return old;
        return QVariant::fromValue(old.value<TavTextColor>().assignedColorSpace(colorSpace));
    });
}

std::variant<TavAttributedString, TavError> TavAttributedString::createWithRTFString(const QString& rtf)
{
    auto read = TavRTFReader::read(rtf);
    // The text goes out as the reader built it; stringWithRemovedNotUsedAttributes is a separate
    // step for the caller.
    if (auto* text = std::get_if<TavRTFReader::Text>(&read)) return std::move(text->string);
    return std::get<TavError>(std::move(read));
}
