/*
 * textAttributes() runs the whole chain: texts give way to placeholders, the rest is cleaned and
 * split into tokens, each token becomes JSON, and Qt parses the joined string. Extraction fills
 * the mapping that jsonOfToken() reads, so tokenizedString() has to run before a token is
 * converted. The final result is cached, while each call of an intermediate step works from the
 * raw data again and refills the mapping with new placeholders.
 */
#include "engine/formats/QVEngineDataParser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUuid>

namespace {

constexpr char kTextEnd = ')';
constexpr char kLineEnd = '\n';
constexpr char kEscape = '\\';

// Whether a text's content starts at `position`: the three bytes before it are "(" FE FF.
bool textOpensAt(const QByteArray& data, qsizetype position)
{
    // Without the casts the comparison would fail where char is signed, since the byte 0xFE is
    // then -2.
    return position >= 3 && data[position - 3] == '(' && uint8_t(data[position - 2]) == 0xFE && uint8_t(data[position - 1]) == 0xFF;
}

bool isBracket(const QString& piece)
{
    // The size test comes first because front() needs a non-empty string.
    return piece.size() == 1 && QStringLiteral("{}[]").contains(piece.front());
}

bool isClosing(const QString& token) { return token == QLatin1String("}") || token == QLatin1String("]"); }

}  // namespace

std::shared_ptr<QVEngineDataParser> QVEngineDataParser::createWithData(QByteArray rawData)
{
    return std::make_shared<QVEngineDataParser>(std::move(rawData));
}

QByteArray QVEngineDataParser::dataWithExtractedUTF16Values()
{
    m_utf16DataMapping.clear();
    const qsizetype size = m_rawData.size();
    QByteArray result;
    result.reserve(size);
    for (qsizetype position = 0; position < size;) {
        if (!textOpensAt(m_rawData, position)) {
            result.append(m_rawData[position++]);
            continue;
        }
        // The content runs to the first unescaped ")" that ends its line.
        QByteArray content;
        qsizetype end = position;
        for (; end < size; ++end) {
            const char byte = m_rawData[end];
            // The byte after an escape is taken unexamined, so an escaped ")" before a line end
            // does not close the text.
            if (byte == kEscape && end + 1 < size) {
                content.append(m_rawData[++end]);
            } else if (byte == kTextEnd && end + 1 < size && m_rawData[end + 1] == kLineEnd) {
                break;
            } else {
                content.append(byte);
            }
        }
        if (end >= size) break;  // a text still open at the end: dropped, with everything after it
        // Made of hex digits and hyphens, so it holds no bracket, tab or line end that the later
        // steps act on.
        const QString placeholder = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        m_utf16DataMapping.insert(placeholder, content);
        result.append(placeholder.toLatin1());
        result.append(kTextEnd);
        // Resumes at the line end after the ")", which is then copied, so the later split into
        // lines still works.
        position = end + 1;
    }
    return result;
}

QString QVEngineDataParser::preprocessedString()
{
    QString text = QString::fromLatin1(dataWithExtractedUTF16Values());
    text.remove(QLatin1Char('\t'));
    text.replace(QLatin1String("<<"), QLatin1String("{"));
    text.replace(QLatin1String(">>"), QLatin1String("}"));
    return text;
}

QStringList QVEngineDataParser::tokenizedString()
{
    QStringList tokens;
    const QStringList pieces = preprocessedString().split(QLatin1Char(kLineEnd));
    for (const QString& piece : pieces) {
        // A piece that starts no token and has none before it is dropped.
        if (isBracket(piece) || !replace::propertyName(piece).isNull())
            tokens.append(piece);
        else if (!piece.isEmpty() && !tokens.isEmpty())
            tokens.last().append(piece);  // a continuation line
    }
    return tokens;
}

bool QVEngineDataParser::shouldAppendComaAfterComponentNextComponent(const QString& token, const QString& next)
{
    return commaBetween(token, replace::isEngineDataProperty(token), next);
}

bool QVEngineDataParser::commaBetween(const QString& token, bool tokenIsProperty, const QString& next)
{
    // No comma after a key that opens an array, as its first element follows, nor after the last
    // property before "}".
    if (tokenIsProperty) return !token.endsWith(QLatin1Char('[')) && next != QLatin1String("}");
    // "}" before "{" gives "},{", while "]" before "}" gives "]}". An opening bracket gets no
    // comma.
    return isClosing(token) && !isClosing(next);
}

QString QVEngineDataParser::jsonOfToken(const QString& token, bool tokenIsProperty) const
{
    // A property's value is the end of its token, and only that is converted: a text may hold the
    // token's own key or value among its characters.
    const QString value = tokenIsProperty ? replace::propertyValue(token) : token;
    const QString converted = replace::convertToJSONStringValueWithStringMapping(value, m_utf16DataMapping);
    const QString json = converted.isNull() ? token : token.first(token.size() - value.size()) + converted;
    const QString key = replace::propertyName(token);
    if (key.isNull()) return json;
    // Cutting key.size() characters is still right after the conversion, because that changed the
    // end of the token and not its start.
    return replace::convertToJSONStringPropertyName(key) + QLatin1Char(':') + json.mid(key.size());
}

const std::optional<QVariantMap>& QVEngineDataParser::textAttributes()
{
    if (m_textAttributes) return *m_textAttributes;
    const QStringList tokens = tokenizedString();
    QString json;
    json.reserve(m_rawData.size() * 2);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const bool property = replace::isEngineDataProperty(tokens[i]);
        json += jsonOfToken(tokens[i], property);
        if (i + 1 < tokens.size() && commaBetween(tokens[i], property, tokens[i + 1])) json += QLatin1Char(',');
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // emplace() fills the outer optional even on failure, so bad data is parsed once. Assigning
    // std::nullopt would empty the outer one and repeat the work on each call. Valid JSON that is
    // not an object also counts as failure.
    if (error.error == QJsonParseError::NoError && document.isObject())
        m_textAttributes.emplace(document.object().toVariantMap());
    else
        m_textAttributes.emplace(std::nullopt);
    return *m_textAttributes;
}
