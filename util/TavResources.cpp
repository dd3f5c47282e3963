#include "util/TavResources.h"

#include <QDir>
#include <QFile>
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

std::optional<QVariantMap> TavResources::propertyListNamed(const QString& name)
{
    QFile file(root() + QLatin1Char('/') + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object().toVariantMap();
}
