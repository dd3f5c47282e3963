#include "util/TLVersion.h"

#include <QLocale>
#include <QStringList>

namespace {
// A component read as a decimal number and taken as an unsigned integer; 0 when it is not a number.
// Versions come from documents, so the number text is read the same in every user locale.
quint64 componentValue(const QString& text)
{
    const QLocale locale = QLocale::c();
    bool ok = false;
    const quint64 u = locale.toULongLong(text, &ok);
    if (ok) return u;
    const qint64 s = locale.toLongLong(text, &ok);
    if (ok) return static_cast<quint64>(s);
    const double d = locale.toDouble(text, &ok);
    if (ok && d >= 0 && d < 1.8e19) return static_cast<quint64>(d);
    return 0;
}
}  // namespace

TLVersion TLVersionMake(quint64 majorPart, quint64 minorPart, quint64 patchPart)
{
    TLVersion v;
    v.major = majorPart;
    v.minor = minorPart;
    v.patch = patchPart;
    return v;
}

int TLVersionCompare(const TLVersion& a, const TLVersion& b)
{
    if (a.major != b.major) return a.major < b.major ? -1 : 1;
    if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
    if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
    return 0;
}

TLVersion TLVersionFromString(const QString& text)
{
    TLVersion v;
    if (text.isNull()) return v;
    const QStringList components = text.split(QLatin1Char('.'));
    if (components.size() != 2 && components.size() != 3) return v;
    v.major = componentValue(components[0]);
    v.minor = componentValue(components[1]);
    if (components.size() == 3) v.patch = componentValue(components[2]);
    return v;
}

QString TLDocumentFormatVersionForAppVersion(const QString& appVersion)
{
    const TLVersion v = TLVersionFromString(appVersion);
    if (v.major < 2 || (v.major == 2 && v.minor < 2)) return TLDocumentFormatVersion1_0;
    return TLDocumentFormatVersion1_1;
}
