// The text layer in the document: its dictionary, written as the text JSON form and read from it or
// from RTF, and the report of fonts that are not installed (document error 103). A layer whose text
// or transform cannot be read keeps what was stored and records error 105.

#include "engine/text/TavTextLayer.h"

#include "engine/layers/TavKeptDictionary.h"
#include "engine/text/TavRTFReader.h"
#include "util/TavErrorAdditions.h"

#include <QSet>

#include <cmath>

namespace {

const QString kKeyA = QStringLiteral("a");
const QString kKeyB = QStringLiteral("b");
const QString kKeyC = QStringLiteral("c");
const QString kKeyD = QStringLiteral("d");
const QString kKeyTx = QStringLiteral("tx");
const QString kKeyTy = QStringLiteral("ty");
const QString kKeyFormat = QStringLiteral("format");
const QString kKeyString = QStringLiteral("string");
const QString kKeyFonts = QStringLiteral("fonts");
const QString kFormatJSON = QStringLiteral("json");
const QString kFormatRTF = QStringLiteral("rtf");

// A transform whose size cannot be folded into fonts, or that cannot be inverted for hit tests,
// is no transform a text layer can show.
bool isUsableTransform(const QTransform& matrix)
{
    const double values[] = {matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22(), matrix.dx(), matrix.dy()};
    for (double value : values)
        if (!std::isfinite(value)) return false;
    constexpr double kSmallestDeterminant = 1e-9;
    return std::abs(matrix.m11() * matrix.m22() - matrix.m12() * matrix.m21()) >= kSmallestDeterminant;
}

}  // namespace

QVariantMap TavTextLayer::dictionaryValue()
{
    // A damaged layer writes back what it was read from, with its current layer settings.
    if (m_storedText) return TavKeptDictionary::merged(*m_storedText, TavContentMerger::dictionaryValue());
    const QTransform& matrix = transform();
    const TavAttributedString text = m_string.value_or(TavAttributedString());
    QVariantMap dictionary{{kKeyA, matrix.m11()},     {kKeyB, matrix.m12()},          {kKeyC, matrix.m21()},
                           {kKeyD, matrix.m22()},     {kKeyTx, matrix.dx()},          {kKeyTy, matrix.dy()},
                           {kKeyFormat, kFormatJSON}, {kKeyString, text.jsonDict()}, {kKeyFonts, text.fontsNamesInRange({0, text.length()})}};
    const QVariantMap base = TavContentMerger::dictionaryValue();
    for (auto it = base.cbegin(); it != base.cend(); ++it) dictionary.insert(it.key(), it.value());
    return dictionary;
}

void TavTextLayer::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    TavContentMerger::initWithDictionaryImage(dictionary, image);
    createTextNode();
    if (!readTextFromDictionary(dictionary)) markDamagedWithDictionary(dictionary);
    generateTextLayerBuffer();
}

bool TavTextLayer::readTextFromDictionary(const QVariantMap& dictionary)
{
    const QTransform matrix(dictionary.value(kKeyA).toDouble(), dictionary.value(kKeyB).toDouble(), dictionary.value(kKeyC).toDouble(),
                            dictionary.value(kKeyD).toDouble(), dictionary.value(kKeyTx).toDouble(), dictionary.value(kKeyTy).toDouble());
    if (!isUsableTransform(matrix)) return false;
    const QString format = dictionary.value(kKeyFormat).toString();
    const QVariant stored = dictionary.value(kKeyString);
    const auto owner = image();
    std::optional<TavAttributedString> text;
    // Both forms read a font this machine lacks as the default font and name it at once.
    if (format == kFormatRTF && stored.typeId() == QMetaType::QString) {
        auto read = TavRTFReader::read(stored.toString());
        if (auto* rtf = std::get_if<TavRTFReader::Text>(&read)) {
            if (!rtf->missingFonts.isEmpty() && owner) generateMissingFontErrorForImage(rtf->missingFonts, *owner);
            text = std::move(rtf->string);
        }
    } else if (format == kFormatJSON && stored.typeId() == QMetaType::QVariantMap) {
        const QVariantMap json = stored.toMap();
        const QStringList missing = TavAttributedString::missingFontsInJSONDict(json);
        if (!missing.isEmpty() && owner) generateMissingFontErrorForImage(missing, *owner);
        text = TavAttributedString::createWithJSONDict(json);
    }
    if (!text) return false;
    setTransform(matrix);
    m_string = text->stringWithRemovedNotUsedAttributes();
    return true;
}

void TavTextLayer::markDamagedWithDictionary(const QVariantMap& dictionary)
{
    m_storedText = dictionary;
    m_string.reset();
    if (const auto owner = image()) {
        const std::optional<TavError> earlier = owner->error();
        owner->setError(*tlerror::attachUnderlyingError(tlerror::documentErrorWithCode(tlerror::TLDocumentErrorCorrupted), earlier));
    }
}

// ---- Missing fonts ----------------------------------------------------------------------------------

void TavTextLayer::generateMissingFontErrorForImage(const QStringList& fonts, TavLayerImage& image)
{
    QStringList names = fonts;
    std::optional<TavError> underlying = image.error();
    if (underlying && tlerror::hasUnderlyingErrorDomainCode(*underlying, TavError::kDomain, tlerror::TLDocumentErrorMissingFonts)) {
        const QStringList reported = extractMissingFontsFromError(*underlying);
        const QSet<QString> merged = QSet<QString>(reported.cbegin(), reported.cend()) + QSet<QString>(fonts.cbegin(), fonts.cend());
        names = QStringList(merged.cbegin(), merged.cend());
        // The error it replaces keeps what it was chained to.
        if (underlying->domain == TavError::kDomain && underlying->code == tlerror::TLDocumentErrorMissingFonts)
            underlying = underlying->underlying ? std::optional(*underlying->underlying) : std::nullopt;
    }
    const TavError error = tlerror::documentErrorWithCodeAndInfo(tlerror::TLDocumentErrorMissingFonts, {{kKeyFonts, names}});
    image.setError(*tlerror::attachUnderlyingError(error, underlying));
}

QStringList TavTextLayer::extractMissingFontsFromError(const TavError& error)
{
    const auto missing = tlerror::underlyingErrorWithDomainCode(error, TavError::kDomain, tlerror::TLDocumentErrorMissingFonts);
    if (!missing) return {};
    // The names as the error was made with them; a font name may hold ", " or ") ".
    const QVariant fonts = missing->userInfo.value(kKeyFonts);
    if (fonts.isValid()) return fonts.toStringList();
    // An error without them: the names in "Missing fonts (…) have been replaced …".
    QString text = missing->recoverySuggestion;
    const qsizetype open = text.lastIndexOf(QStringLiteral(" ("));
    if (open >= 0) text = text.mid(open + 2);
    const qsizetype close = text.indexOf(QStringLiteral(") "));
    if (close >= 0) text = text.left(close);
    return text.split(QStringLiteral(", "));
}
