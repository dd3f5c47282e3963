#include "platform/TavLocalization.h"

#include <QCoreApplication>

QString TavLocalization::tr(const char* table, const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate(table, utf8.constData());
}

QString TavLocalization::tr(const char* table, const char* key)
{
    return QCoreApplication::translate(table, key);
}
