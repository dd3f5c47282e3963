#pragma once
// A failure at a file or document boundary, carried as a value.

#include <QString>

struct TavError {
    static inline const QString kDomain = QStringLiteral("com.quorvane.tavlora.error");

    QString domain = kDomain;
    int code = 0;
    QString message;
};
