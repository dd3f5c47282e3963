#pragma once
// A failure at a file or document boundary, carried as a value. `message` is the localised
// description; an error may carry a failure reason, a recovery suggestion, further information
// and the error that caused it (its underlying error), forming a chain.

#include <QString>
#include <QVariantMap>

#include <memory>

struct TavError {
    static inline const QString kDomain = QStringLiteral("com.quorvane.tavlora.error");
    // The domain of file-system errors (260: no such file).
    static inline const QString kCocoaDomain = QStringLiteral("NSCocoaErrorDomain");

    TavError() = default;
    TavError(QString errorDomain, int errorCode, QString description)
        : domain(std::move(errorDomain)), code(errorCode), message(std::move(description))
    {
    }

    QString domain = kDomain;
    int code = 0;
    QString message;
    QString failureReason;
    QString recoverySuggestion;
    QVariantMap userInfo;
    std::shared_ptr<const TavError> underlying;
};
