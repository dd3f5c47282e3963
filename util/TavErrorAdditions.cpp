/*
 * Builds the application's error values and walks the chain that each error's underlying pointer
 * forms. The makers fill in domain, code and texts, attachUnderlyingError links one error below
 * another, and the search functions follow those links from the outermost error inwards.
 * localizedFormattedMessage picks the text to show from whichever fields a maker has filled.
 * Results are copies, so changing one leaves the error it came from as it was.
 */
#include "util/TavErrorAdditions.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <cstring>

namespace tlerror {

namespace {

template<class Match>
std::optional<TavError> firstInChain(const TavError& error, Match matches)
{
    // The search starts with the error itself, so the "underlying" lookups built on it can return
    // the very error they were given.
    for (const TavError* e = &error; e; e = e->underlying.get())
        if (matches(*e)) return *e;
    return std::nullopt;
}

}  // namespace

QString localizedFormattedMessage(const TavError& error)
{
    QStringList parts;
    for (const QString& part : {error.failureReason, error.recoverySuggestion})
        if (!part.isEmpty()) parts.append(part);
    // message is a fallback for errors with neither detail text. A corrupted document therefore
    // shows "Failed to open the document.", not "Corrupted document".
    return parts.isEmpty() ? error.message : parts.join(QLatin1Char(' '));
}

std::optional<TavError> underlyingError(const TavError& error)
{
    if (!error.underlying) return std::nullopt;
    return *error.underlying;
}

TavError rootUnderlyingError(const TavError& error)
{
    // An error with nothing below it is its own root, so there is a result in every case.
    const TavError* e = &error;
    while (e->underlying) e = e->underlying.get();
    return *e;
}

std::optional<TavError> underlyingErrorWithDomain(const TavError& error, const QString& domain)
{
    return firstInChain(error, [&](const TavError& e) { return e.domain == domain; });
}

std::optional<TavError> underlyingErrorWithDomainCode(const TavError& error, const QString& domain, int code)
{
    // Domain and code have to match on the same link: a chain of (A, 1) over (B, 2) has no match
    // for (A, 2).
    return firstInChain(error, [&](const TavError& e) { return e.domain == domain && e.code == code; });
}

bool hasUnderlyingErrorDomainCode(const TavError& error, const QString& domain, int code)
{
    return underlyingErrorWithDomainCode(error, domain, code).has_value();
}

TavError documentErrorWithCode(int code)
{
    // A code without a case below keeps its domain and code but has empty texts.
    TavError error{TavError::kDomain, code, {}};
    switch (code) {
    case TLDocumentErrorWriteFailed:
        error.message = QStringLiteral("Could not write file");
        error.failureReason = QStringLiteral("Failed to create the zip archive.");
        break;
    case TLDocumentErrorImportFailed:
        error.message = QStringLiteral("Could not import file");
        error.failureReason = QStringLiteral("Failed to import the document.");
        break;
    case TLDocumentErrorMissingLayerFile:
        error.message = QStringLiteral("Missing layer file");
        error.recoverySuggestion = QStringLiteral("A missing layer has been replaced with an empty one.");
        break;
    case TLDocumentErrorMissingDataFile:
        error.message = QStringLiteral("Missing data.json file");
        error.recoverySuggestion = QStringLiteral("Cannot read document properties.");
        break;
    case TLDocumentErrorCorrupted:
        error.message = QStringLiteral("Corrupted document");
        error.recoverySuggestion = QStringLiteral("Failed to open the document.");
        break;
    case TLDocumentErrorDeletionRefused:
        error.message = QStringLiteral("Could not delete file");
        error.recoverySuggestion = QStringLiteral("Cannot delete an open document.");
        break;
    case TLDocumentErrorChangedOnDisk:
        error.message = QStringLiteral("The document was changed by another application");
        error.recoverySuggestion = QStringLiteral("The document was saved as it is open here; the other application's changes to its layers were replaced.");
        break;
    default:
        break;
    }
    return error;
}

namespace {

// Chinese in the simplified script counts large numbers in units of ten thousand.
bool countsInTenThousands()
{
    // Reads the default QLocale, so the answer follows the language set for the application.
    const QLocale locale;
    return locale.language() == QLocale::Chinese && locale.script() == QLocale::SimplifiedHanScript;
}

}  // namespace

TavError documentErrorWithCodeAndInfo(int code, const QVariantMap& info)
{
    TavError error{TavError::kDomain, code, {}};
    error.userInfo = info;
    switch (code) {
    case TLDocumentErrorMissingFonts:
        error.message = QStringLiteral("Missing font files");
        error.recoverySuggestion = QStringLiteral("Missing fonts (%1) have been replaced with an available font.")
                                       .arg(info.value(QStringLiteral("fonts")).toStringList().join(QStringLiteral(", ")));
        break;
    case TLDocumentErrorImageTooLarge: {
        qint64 megapixels = info.value(QStringLiteral("maxPixels")).toLongLong();
        // Multiplying before the division keeps the digits: 16777216 pixels give 16, or 1677 in
        // units of ten thousand, where dividing first would give 1600. A missing maxPixels counts
        // as 0.
        if (countsInTenThousands()) megapixels *= 100;
        error.message = QStringLiteral("Sorry, the image size exceeds max canvas size for your device (%1 megapixels)")
                            .arg(megapixels / 1000000);
        error.recoverySuggestion = QCoreApplication::translate("Documents", "Image is too large");
        break;
    }
    case TLDocumentErrorImageScaledDown:
        error.message = QCoreApplication::translate("Document", "Image is too large");
        // Shown exactly as the caller supplied it; without the entry the suggestion is empty.
        error.recoverySuggestion = info.value(QStringLiteral("maxPixelsRescale")).toString();
        break;
    default:
        break;
    }
    return error;
}

TavError fileError(int code, const QString& what, const QString& path, int errorNumber)
{
    // errorNumber is the errno of the failed call, which the caller has to save before other calls
    // change it; code is a separate number in the Cocoa domain. The three texts go in with a
    // single arg call, so a "%1" inside a path is not replaced.
    return TavError{TavError::kCocoaDomain, code, QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errorNumber)))};
}

TavError posixError(int code, const QString& what)
{
    // Here code is itself the errno value and supplies the system's text as well.
    return TavError{kPOSIXDomain, code, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code))};
}

TavError unsupportedFileError(int code)
{
    TavError error{TavError::kCocoaDomain, code, {}};
    // Any other code is returned without texts.
    if (code == 259) {
        error.message = QStringLiteral("Could not read file");
        error.failureReason = QStringLiteral("The file format is not supported.");
    }
    return error;
}

std::optional<TavError> attachUnderlyingError(const std::optional<TavError>& error, const std::optional<TavError>& underlying)
{
    // With no outer error the underlying one stands in for it, and the result is empty only when
    // both are.
    if (!error) return underlying;
    // A cause that is already attached is kept; the new one is then dropped, not added further
    // down the chain.
    if (!underlying || error->underlying) return error;
    TavError attached = *error;
    // The cause is stored as a shared constant, so copies of the error can point to one chain
    // without being able to change it.
    attached.underlying = std::make_shared<const TavError>(*underlying);
    return attached;
}

}  // namespace tlerror
