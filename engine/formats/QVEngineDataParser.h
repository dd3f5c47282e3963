#pragma once
// Turns the text engine data of a type layer (characters, style runs, fonts, sizes, leading) into
// a plain tree of dictionaries, arrays, strings, numbers and booleans. The data is rewritten line
// by line into JSON: its UTF-16 texts are first taken out under placeholders, so no text can be
// mistaken for syntax, and put back as JSON strings.

#include "util/TavStringAdditions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QVEngineDataParser {
public:
    explicit QVEngineDataParser(QByteArray rawData) : m_rawData(std::move(rawData)) {}
    static std::shared_ptr<QVEngineDataParser> createWithData(QByteArray rawData);

    // The tree, computed on the first request; null when the data does not read as engine data.
    const std::optional<QVariantMap>& textAttributes();

    // The data with every text's content replaced by a placeholder naming its bytes in
    // utf16DataMapping(). Escaped bytes of a text ("\(", "\)", "\\") are unescaped there; an empty
    // text maps to no bytes. A text still open at the end of the data is dropped with what follows.
    QByteArray dataWithExtractedUTF16Values();
    QByteArray extractDataFromRange(qsizetype location, qsizetype length) const { return m_rawData.mid(location, length); }
    // The data as text (one character per byte) without tabs, with "<<" and ">>" as braces.
    QString preprocessedString();
    // One token per key, bracket or value; continuation lines join the token before them.
    QStringList tokenizedString();
    // Whether JSON needs a comma between the token and the next one.
    static bool shouldAppendComaAfterComponentNextComponent(const QString& token, const QString& next);

    const QByteArray& rawData() const { return m_rawData; }
    const replace::EngineDataStringMapping& utf16DataMapping() const { return m_utf16DataMapping; }

private:
    static bool commaBetween(const QString& token, bool tokenIsProperty, const QString& next);
    // The token as JSON: its key at the start as a JSON name, its value converted in place.
    QString jsonOfToken(const QString& token, bool tokenIsProperty) const;

    QByteArray m_rawData;
    replace::EngineDataStringMapping m_utf16DataMapping;
    // Empty until computed; then the tree, or null when the data did not read.
    std::optional<std::optional<QVariantMap>> m_textAttributes;
};
