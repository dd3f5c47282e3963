#include "util/TavStringAdditions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace replace {

namespace {

// The patterns of engine data, each compiled once for every token of every layer.
enum class EngineDataPattern { Property, PropertyName, FractionNumber, Text, Array };

const QRegularExpression& expressionOf(EngineDataPattern pattern)
{
    static const QRegularExpression expressions[] = {
        QRegularExpression(QStringLiteral(R"(^/([A-Z0-9]+)\s([\S\s]*)$)"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"(^/[A-Z0-9]+)"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"(^-?\.[0-9]+$)")),
        // The byte-order mark is exact: its letters have other cases that mark no text.
        QRegularExpression(QStringLiteral("^\\(\u00FE\u00FF[\\S\\s]*\\)$")),
        QRegularExpression(QStringLiteral(R"(^\[[\S\s]*\]$)"), QRegularExpression::CaseInsensitiveOption),
    };
    return expressions[int(pattern)];
}

bool matches(const QString& text, EngineDataPattern pattern) { return expressionOf(pattern).match(text).hasMatch(); }

// Only texts that start with a slash can hold a key: the others need no pattern run on them.
bool startsWithSlash(const QString& text) { return text.startsWith(QLatin1Char('/')); }

// The text as the inside of a JSON string: the JSON writer escapes it, and its array brackets and
// quotation marks are taken off.
QString jsonStringContent(const QString& text)
{
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(2, json.size() - 4));
}

QString decodeUTF16BigEndian(const QByteArray& bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) text[i] = QChar(char16_t((uint8_t(bytes[2 * i]) << 8) | uint8_t(bytes[2 * i + 1])));
    return text;
}

}  // namespace

bool isEngineDataProperty(const QString& token) { return startsWithSlash(token) && matches(token, EngineDataPattern::Property); }

QString propertyName(const QString& token)
{
    if (!startsWithSlash(token)) return {};
    const QRegularExpressionMatch match = expressionOf(EngineDataPattern::PropertyName).match(token);
    return match.hasMatch() ? match.captured(0) : QString();
}

QString propertyValue(const QString& token)
{
    if (!startsWithSlash(token)) return {};
    const QRegularExpressionMatch match = expressionOf(EngineDataPattern::Property).match(token);
    return match.hasMatch() ? match.captured(2) : QString();
}

bool isEngineDataFractionNumber(const QString& value) { return matches(value, EngineDataPattern::FractionNumber); }

bool isEngineDataText(const QString& value) { return matches(value, EngineDataPattern::Text); }

bool isEngineDataArray(const QString& value) { return matches(value, EngineDataPattern::Array); }

QString convertToJSONStringPropertyName(const QString& key) { return enclosedWithQuotationMarks(stringByDeletetingPrefix(key, QStringLiteral("/"))); }

QString convertToJSONStringValueWithStringMapping(const QString& value, const EngineDataStringMapping& mapping)
{
    // Each kind starts with its own character, checked before its pattern runs.
    switch (value.isEmpty() ? 0 : value.front().unicode()) {
    case '.':
    case '-':
        if (isEngineDataFractionNumber(value)) return convertToJSONStringEngineDataFractionNumber(value);
        break;
    case '(':
        if (isEngineDataText(value)) return enclosedWithQuotationMarks(convertToJSONStringEngineDataStringStringMapping(value, mapping));
        break;
    case '[':
        if (isEngineDataArray(value)) return convertToJSONStringArray(value);
        break;
    }
    return {};
}

QString convertToJSONStringEngineDataFractionNumber(const QString& value)
{
    return value.startsWith(QLatin1Char('-')) ? QStringLiteral("-0") + value.mid(1) : QStringLiteral("0") + value;
}

QString convertToJSONStringArray(const QString& value)
{
    QString inner = stringByDeletetingSuffix(stringByDeletetingPrefix(value, QStringLiteral("[")), QStringLiteral("]"));
    inner = stringByDeletetingSuffix(stringByDeletetingPrefix(inner, QStringLiteral(" ")), QStringLiteral(" "));
    QStringList elements = inner.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& element : elements)
        if (isEngineDataFractionNumber(element)) element = convertToJSONStringEngineDataFractionNumber(element);
    return QLatin1Char('[') + elements.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString convertToJSONStringEngineDataStringStringMapping(const QString& value, const EngineDataStringMapping& mapping)
{
    QString placeholder = stringByDeletetingPrefix(value, QStringLiteral("("));
    placeholder = stringByDeletetingPrefix(placeholder, QStringLiteral("\u00FE\u00FF"));
    placeholder = stringByDeletetingSuffix(placeholder, QStringLiteral(")"));
    const auto bytes = mapping.constFind(placeholder);
    // A text the file wrote in place of a placeholder is still only ever a string's content.
    if (bytes == mapping.constEnd()) return jsonStringContent(placeholder);
    return jsonStringContent(decodeUTF16BigEndian(*bytes));
}

}  // namespace replace
