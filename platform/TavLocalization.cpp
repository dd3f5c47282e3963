#include "platform/TavLocalization.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {
const QString kEnglishTables = QStringLiteral(":/translations/tavlora_en.ts");

// The string tables of one translation source file, read as they stand: each context a table,
// each message's source its key and its translation the text. Unfinished (empty) texts are left
// out, so their keys answer themselves.
class TavStringTables : public QTranslator {
public:
    bool read(QIODevice& device)
    {
        QXmlStreamReader xml(&device);
        QString table;
        QString key;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const auto name = xml.name();
            if (name == QLatin1String("name")) table = xml.readElementText();
            else if (name == QLatin1String("source")) key = xml.readElementText();
            else if (name == QLatin1String("translation")) {
                const QString text = xml.readElementText();
                if (!text.isEmpty()) m_texts[table].insert(key, text);
            }
        }
        return !xml.hasError() && !m_texts.isEmpty();
    }

    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        const auto table = m_texts.constFind(QString::fromUtf8(context));
        return table == m_texts.cend() ? QString() : table->value(QString::fromUtf8(sourceText));
    }
    bool isEmpty() const override { return m_texts.isEmpty(); }

private:
    QHash<QString, QHash<QString, QString>> m_texts;
};

void installStringTables()
{
    QFile file(kEnglishTables);
    if (!file.open(QIODevice::ReadOnly)) return;
    auto* tables = new TavStringTables;
    if (!tables->read(file)) {
        delete tables;
        return;
    }
    // The application object owns its translators for its lifetime.
    tables->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(tables);
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installStringTables)

QString TavLocalization::tr(const char* table, const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate(table, utf8.constData());
}

QString TavLocalization::tr(const char* table, const char* key)
{
    return QCoreApplication::translate(table, key);
}
