#pragma once
// Reading back what the presets wrote, and the dictionary of a plain brush as files store it.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariantMap>

// The file's bytes; empty when it cannot be read.
inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QVariantMap brushDictionary(const QString& name, const QString& identifier)
{
    return {{"name", name}, {"identifier", identifier}, {"version", 1}, {"properties", QVariantMap{{"size", 0.5}}}};
}
