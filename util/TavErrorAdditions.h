#pragma once
// Additions to errors, and the error functions that file and document code shares. The chain
// of an error is the error itself, then its underlying error, and so on.

#include "platform/TavError.h"

#include <QVariantMap>

#include <optional>

namespace tlerror {

// The failure reason and the recovery suggestion, each left out when empty, joined by one space;
// the description when both are empty.
QString localizedFormattedMessage(const TavError& error);
std::optional<TavError> underlyingError(const TavError& error);
// The last error of the chain (the error itself when it has no underlying error).
TavError rootUnderlyingError(const TavError& error);
// The first error of the chain, starting with the error itself, of the domain (and code).
std::optional<TavError> underlyingErrorWithDomain(const TavError& error, const QString& domain);
std::optional<TavError> underlyingErrorWithDomainCode(const TavError& error, const QString& domain, int code);
bool hasUnderlyingErrorDomainCode(const TavError& error, const QString& domain, int code);

// Codes of the application's error domain (TavError::kDomain).
enum TLDocumentErrorCode {
    TLDocumentErrorWriteFailed = 100,
    TLDocumentErrorImportFailed = 101,
    TLDocumentErrorMissingLayerFile = 102,
    TLDocumentErrorMissingFonts = 103,
    TLDocumentErrorMissingDataFile = 104,
    TLDocumentErrorCorrupted = 105,
    TLDocumentErrorImageTooLarge = 106,
    TLDocumentErrorImageScaledDown = 107,
    TLDocumentErrorDeletionRefused = 108,
    TLDocumentErrorChangedOnDisk = 109,
};

// An error of the application domain with its fixed texts for 100, 101, 102, 104, 105, 108 and 109;
// every other code carries no texts.
TavError documentErrorWithCode(int code);
// An error of the application domain whose texts are made from the information: 103 names the
// "fonts" (a list of names), 106 the "maxPixels" limit, 107 carries the "maxPixelsRescale" text;
// every other code carries no texts.
TavError documentErrorWithCodeAndInfo(int code, const QVariantMap& info);

// An error of the file domain; 259 says the file format is not supported, 260 that
// there is no such file.
TavError unsupportedFileError(int code);
// The domain of errors that carry a system error number as their code.
inline const QString kPOSIXDomain = QStringLiteral("NSPOSIXErrorDomain");

// Codes of the file domain that reading and writing files report.
constexpr int kFileReadError = 256;
constexpr int kFileWriteError = 512;
// An error of the file domain whose message is "<what> <path>: <the system's text for errorNumber>".
TavError fileError(int code, const QString& what, const QString& path, int errorNumber);
// An error of the POSIX domain whose message is "<what>: <the system's text for the code>".
TavError posixError(int code, const QString& what);

// The first error with the second as its underlying error, unless it has one already; the second
// when there is no first.
std::optional<TavError> attachUnderlyingError(const std::optional<TavError>& error, const std::optional<TavError>& underlying);

}  // namespace tlerror
