#pragma once
// Three-part version values, compared and parsed from dotted text, and the rule that
// maps an application version to the layer-format version written into documents. The zero
// version 0.0.0 doubles as "unknown": it is what an unparsable text yields.

#include <QString>
#include <QtGlobal>

struct TLVersion {
    quint64 major = 0;
    quint64 minor = 0;
    quint64 patch = 0;

    friend bool operator==(const TLVersion&, const TLVersion&) = default;
};

// The format version of documents written by application versions below 2.2.0, and the current one.
inline const QString TLDocumentFormatVersion1_0 = QStringLiteral("1.0");
inline const QString TLDocumentFormatVersion1_1 = QStringLiteral("1.1");

TLVersion TLVersionMake(quint64 majorPart, quint64 minorPart, quint64 patchPart);
// -1 when a is older than b, 0 when equal, 1 when newer (majors, then minors, then patches).
int TLVersionCompare(const TLVersion& a, const TLVersion& b);
// Exactly two or three dot-separated components, each read as a number of the current locale
// (0 where it is not one); any other text gives 0.0.0.
TLVersion TLVersionFromString(const QString& text);
// "1.0" for application versions below 2.2.0 (and unparsable ones), else "1.1".
QString TLDocumentFormatVersionForAppVersion(const QString& appVersion);
