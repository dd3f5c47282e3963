#include "util/TavErrorAdditions.h"

#include <QStringList>

namespace tlerror {

namespace {

template<class Match>
std::optional<TavError> firstInChain(const TavError& error, Match matches)
{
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
    return parts.isEmpty() ? error.message : parts.join(QLatin1Char(' '));
}

std::optional<TavError> underlyingError(const TavError& error)
{
    if (!error.underlying) return std::nullopt;
    return *error.underlying;
}

TavError rootUnderlyingError(const TavError& error)
{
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
    return firstInChain(error, [&](const TavError& e) { return e.domain == domain && e.code == code; });
}

bool hasUnderlyingErrorDomainCode(const TavError& error, const QString& domain, int code)
{
    return underlyingErrorWithDomainCode(error, domain, code).has_value();
}

TavError unsupportedFileError(int code)
{
    TavError error{TavError::kCocoaDomain, code, {}};
    if (code == 259) {
        error.message = QStringLiteral("Could not read file");
        error.failureReason = QStringLiteral("The file format is not supported.");
    }
    return error;
}

std::optional<TavError> attachUnderlyingError(const std::optional<TavError>& error, const std::optional<TavError>& underlying)
{
    if (!error) return underlying;
    if (!underlying || error->underlying) return error;
    TavError attached = *error;
    attached.underlying = std::make_shared<const TavError>(*underlying);
    return attached;
}

}  // namespace tlerror
