/*
 * Edits and checks strings, mostly file and layer names. The counter functions all rest on one
 * split of a name into base and trailing number, and the unique-name functions take that base and
 * try numbers until one is free. The extension functions likewise share one search for the full
 * stop, so they agree on what counts as an extension.
 */
#include "util/TavStringAdditions.h"

#include <QRegularExpression>

#include <limits>

namespace replace {

QString stringByRemovingStringBetweenTags(const QString& text, const QString& tag)
{
    // QString::split would cut an empty separator between every character.
    if (tag.isEmpty()) return text;
    // Empty pieces must stay, because the position decides what is kept: "#b#c" with the tag "#"
    // splits into "", "b", "c" and gives "c". Dropping the empty piece would keep "b" instead.
    const QStringList pieces = text.split(tag, Qt::KeepEmptyParts, Qt::CaseSensitive);
    QString kept;
    for (qsizetype k = 0; k < pieces.size(); k += 2) kept += pieces[k];
    return kept;
}

QString stringByDeletetingPrefix(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString stringByDeletetingSuffix(const QString& text, const QString& suffix)
{
    return text.endsWith(suffix) ? text.chopped(suffix.size()) : text;
}

bool filenameHasForbiddenCharacters(const QString& name)
{
    static const QString forbidden = QStringLiteral("/\\:\"*<>|?\r\n\t") + QChar(u'\0');
    if (name.startsWith(QLatin1Char('.'))) return true;
    for (const QChar c : name)
        if (forbidden.contains(c)) return true;
    return false;
}

bool matchesRegex(const QString& text, const QString& pattern)
{
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    return expression.isValid() && expression.match(text).hasMatch();
}

QString enclosedWithQuotationMarks(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

bool isEmptyString(const QString& text) { return text.isEmpty(); }

NameAndCounter splitNameAndCounter(const QString& text)
{
    qsizetype firstDigit = text.size();
    while (firstDigit > 0 && text[firstDigit - 1].isDigit()) --firstDigit;
    // No counter when there are no trailing digits, when the text is digits throughout, or when
    // something other than a space precedes them. Only that one space is removed with the counter,
    // so " 12" has an empty base.
    if (firstDigit == text.size() || firstDigit == 0 || text[firstDigit - 1] != QLatin1Char(' ')) return {text, 0};
    constexpr int kMax = std::numeric_limits<int>::max();
    int counter = 0;
    for (qsizetype k = firstDigit; k < text.size(); ++k) {
        const int digit = text[k].digitValue();
        // The test comes before the multiplication so that the int cannot overflow: 214748364
        // followed by 7 still fits, followed by 8 it saturates, and any further digits leave it
        // there.
        counter = counter > (kMax - digit) / 10 ? kMax : counter * 10 + digit;
    }
    return {text.left(firstDigit - 1), counter};
}

QString baseFilename(const QString& name) { return splitNameAndCounter(name).name; }

bool filenameEndsWithANumber(const QString& name) { return splitNameAndCounter(name).counter != 0; }

bool filenameEndsWithASuffixAndACounterSuffix(const QString& name, const QString& suffix)
{
    if (!filenameEndsWithANumber(name)) return false;
    // The name is compared word by word, so a suffix that itself contains a space does not match.
    const QStringList words = name.split(QLatin1Char(' '));
    return words.size() > 2 && words[words.size() - 2] == suffix;
}

QString baseNameWithSuffix(const QString& name, const QString& suffix)
{
    // Only a counter that follows the suffix is dropped. "Layer 3" keeps its number and becomes
    // "Layer 3 copy".
    if (suffix.isEmpty() || filenameEndsWithASuffixAndACounterSuffix(name, suffix)) return baseFilename(name);
    const QString ending = QLatin1Char(' ') + suffix;
    return name.endsWith(ending) ? name : name + ending;
}

namespace {

QString withCounter(const QString& base, unsigned counter) { return base + QLatin1Char(' ') + QString::number(counter); }

// The first of base, "base 2", "base 3", ..., each dressed by the caller, that is not taken. The
// list is finite, so a free name is always found.
template<class Dress>
QString firstFreeName(const QString& base, const QStringList& taken, Dress dress)
{
    // Candidates are compared in their dressed form, the one the list holds, and case matters:
    // "layer" does not block "Layer".
    if (!taken.contains(dress(base))) return dress(base);
    for (unsigned counter = 2;; ++counter) {
        const QString candidate = dress(withCounter(base, counter));
        if (!taken.contains(candidate)) return candidate;
    }
}

// Without a slash lastIndexOf gives -1, so the component starts at 0.
qsizetype lastComponentStart(const QString& path) { return path.lastIndexOf(QLatin1Char('/')) + 1; }

// The index of the full stop before the extension, or -1.
qsizetype extensionDot(const QString& path)
{
    const qsizetype start = lastComponentStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A full stop in a folder name lies before start, and one that ends the path has nothing after
    // it; neither begins an extension.
    return dot > start && dot + 1 < path.size() ? dot : -1;
}

}  // namespace

QString uniqueNameWithinNames(const QString& name, const QStringList& names)
{
    if (!names.contains(name)) return name;
    // The search restarts from the base instead of counting on: "Layer 7", taken along with
    // "Layer", becomes "Layer 2" if that is free.
    return firstFreeName(baseFilename(name), names, [](const QString& candidate) { return candidate; });
}

QString uniqueFilenameWithinFilenames(const QString& name, const QStringList& names)
{
    if (!names.contains(name)) return name;
    const QString extension = pathExtension(name);
    // Only the last extension is set aside, so a taken "a.tar.gz" is followed by "a.tar 2.gz" when
    // "a.tar.gz" is its own base.
    return firstFreeName(baseFilename(stringByDeletingPathExtension(name)), names,
                         [&](const QString& candidate) { return stringByAppendingPathExtension(candidate, extension); });
}

QString pathExtension(const QString& path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString stringByDeletingPathExtension(const QString& path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? path : path.left(dot);
}

QString stringByAppendingPathExtension(const QString& path, const QString& extension)
{
    return extension.isEmpty() ? path : path + QLatin1Char('.') + extension;
}

QString fullPathExtension(const QString& path)
{
    // The extra 1 skips the full stop. Without an extension the position lies past the end, and
    // mid then gives an empty text.
    return path.mid(stringByDeletingFullPathExtension(path).size() + 1);
}

QString stringByDeletingFullPathExtension(const QString& path)
{
    QString stem = path;
    // Each round cuts the last extension and looks again, so the stem shrinks until none is left.
    // A full stop inside the name counts as well: "v1.2.png" is reduced to "v1".
    for (qsizetype dot = extensionDot(stem); dot >= 0; dot = extensionDot(stem)) stem.truncate(dot);
    return stem;
}

} // namespace replace
