/*
 * Looks up folders, JSON property lists and images below one root, which is either the built-in
 * resource path or the folder a test has set. Each look-up asks for the root afresh and caches
 * nothing, so a changed root takes effect at the next call. What cannot be found or read comes
 * back as an empty value rather than an error.
 */
#include "util/TavResources.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kBuiltinRoot = QStringLiteral(":/resources");
QString& testRoot()
{
    static QString root;
    return root;
}

QString existingFolder(const QString& path) { return QDir(path).exists() ? path : QString(); }
}  // namespace

QString TavResources::root() { return testRoot().isEmpty() ? kBuiltinRoot : testRoot(); }

void TavResources::setRootForTesting(const QString& root) { testRoot() = root; }

QString TavResources::presetsFolder(const QString& folderName)
{
    return existingFolder(root() + QStringLiteral("/Presets/") + folderName);
}

QString TavResources::appPresetsFolder(const QString& folderName)
{
    return existingFolder(root() + QStringLiteral("/Presets/App/") + folderName);
}

namespace {
QJsonDocument propertyListDocument(const QString& name)
{
    QFile file(TavResources::root() + QLatin1Char('/') + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // An absent file and one that does not parse both end as a null document, which is neither
    // object nor array, so the callers need only test for the kind they want.
    return error.error == QJsonParseError::NoError ? document : QJsonDocument();
}
}  // namespace

std::optional<QVariantMap> TavResources::propertyListNamed(const QString& name)
{
    const QJsonDocument document = propertyListDocument(name);
    if (!document.isObject()) return std::nullopt;
    return document.object().toVariantMap();
}

QVariantList TavResources::arrayPropertyListNamed(const QString& name)
{
    const QJsonDocument document = propertyListDocument(name);
    return document.isArray() ? document.array().toVariantList() : QVariantList();
}

QImage TavResources::imageNamed(const QString& name)
{
    if (name.isEmpty()) return {};
    const QString stem = root() + QStringLiteral("/images/") + name;
    // The bitmap is tried first and wins when both files exist; a file that is missing or
    // unreadable gives a null image and the loop moves on.
    for (const char* suffix : {".png", ".svg"}) {
        QImage image(stem + QLatin1String(suffix));
        if (!image.isNull()) return image;
    }
    return {};
}
