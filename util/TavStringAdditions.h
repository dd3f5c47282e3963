#pragma once
// Additions to strings: removing marked text, prefixes and suffixes, and checking file names.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace replace {

// The text split at every occurrence of tag, with the pieces at positions 0, 2, 4, ... joined:
// each pair of tags and the text between them disappears, and an unpaired last tag removes
// everything after it. A text without the tag, or an empty tag, leaves the text unchanged.
QString stringByRemovingStringBetweenTags(const QString& text, const QString& tag);

// The text without the prefix (suffix) when it has it, else unchanged.
QString stringByDeletetingPrefix(const QString& text, const QString& prefix);
QString stringByDeletetingSuffix(const QString& text, const QString& suffix);

// Whether a file name cannot be used as given: it starts with a full stop, or contains one of
// / \ : " * < > | ? carriage return, line feed, tab, or NUL. So no such name can point outside
// the folder it is made in ("..", "a/b").
bool filenameHasForbiddenCharacters(const QString& name);

// Whether the pattern, as a case-insensitive regular expression, matches anywhere in the text
// (an invalid pattern matches nothing).
bool matchesRegex(const QString& text, const QString& pattern);

// The text with a double quotation mark at both ends.
QString enclosedWithQuotationMarks(const QString& text);

// Whether the text is null or empty.
bool isEmptyString(const QString& text);

// Names with counters. A name carries a counter when its last character that is not a decimal
// digit is a space followed by at least one digit: "Layer 12" is "Layer" with counter 12, while
// "Layer12", "12" and "Layer " carry none. Counters saturate at the largest 32-bit value. New
// counters are written as a space and the number, starting at 2.
struct NameAndCounter {
    QString name;
    int counter = 0;
};
// The base and the counter; a name without a counter is itself with counter 0.
NameAndCounter splitNameAndCounter(const QString& text);
QString baseFilename(const QString& name);
// Whether the counter is not 0 ("Layer 0" has the base "Layer" but ends with no number).
bool filenameEndsWithANumber(const QString& name);
// Whether the name ends with a counter other than 0 and its word before the counter is the
// suffix, with at least one more word before that ("Layer copy 2", not "copy 2").
bool filenameEndsWithASuffixAndACounterSuffix(const QString& name, const QString& suffix);
// The name the suffix is added to for a new copy: "Layer copy 3" and "Layer" both give
// "Layer copy" for "copy"; without a suffix, the base of the name.
QString baseNameWithSuffix(const QString& name, const QString& suffix);
// The name itself when it is not taken, else its base, else the base with the first free
// counter from 2.
QString uniqueNameWithinNames(const QString& name, const QStringList& names);
// The same for file names, whose counter goes before the extension: "Photo 2.png".
QString uniqueFilenameWithinFilenames(const QString& name, const QStringList& names);

// Path extensions of the last path component. The extension follows its last full stop, one not
// at the start of the component ("a.b.c" has "c"; ".hidden" has none); the full extension is
// every extension, outermost last ("a.bmp.lz4" has "bmp.lz4").
QString pathExtension(const QString& path);
QString stringByDeletingPathExtension(const QString& path);
// The path with "." and the extension added; an empty extension adds nothing.
QString stringByAppendingPathExtension(const QString& path, const QString& extension);
QString fullPathExtension(const QString& path);
QString stringByDeletingFullPathExtension(const QString& path);

// Engine data of type layers, one token at a time: a token is a key line "/Key value" or "/Key",
// a bracket, or a value. Texts there stand as "(" U+00FE U+00FF placeholder ")", the placeholder
// naming the text's UTF-16 big-endian bytes in a mapping. Patterns match case-insensitively.
using EngineDataStringMapping = QHash<QString, QByteArray>;
// Whether the token is a key, whitespace and a value.
bool isEngineDataProperty(const QString& token);
// The token's leading key with its slash ("/FontSize"), or a null text.
QString propertyName(const QString& token);
// The value of a property token (what follows its first whitespace character), or a null text.
QString propertyValue(const QString& token);
// ".5", "-.25": numbers written without their leading zero.
bool isEngineDataFractionNumber(const QString& value);
bool isEngineDataText(const QString& value);
// A one-line array "[ ... ]".
bool isEngineDataArray(const QString& value);
// "/FontSize" gives the JSON name "FontSize", its quotation marks included.
QString convertToJSONStringPropertyName(const QString& key);
// The value as JSON text: fractions get their zero, texts become JSON strings, one-line arrays JSON
// arrays; a null text for values that are JSON as they stand.
QString convertToJSONStringValueWithStringMapping(const QString& value, const EngineDataStringMapping& mapping);
QString convertToJSONStringEngineDataFractionNumber(const QString& value);
// "[ 0 .5 -.25 1 ]" gives "[0,0.5,-0.25,1]".
QString convertToJSONStringArray(const QString& value);
// The escaped content of a JSON string (without its quotation marks) for a text value: its mapped
// bytes decoded as UTF-16 big-endian (an odd last byte is dropped), or the placeholder itself when
// the mapping lacks it.
QString convertToJSONStringEngineDataStringStringMapping(const QString& value, const EngineDataStringMapping& mapping);

} // namespace replace
