/*
 * Builds the nested maps of a type layer from a handful of plain fields, so that a test changes
 * only the field it is about. engineData() assembles the text, the runs and the shared resources,
 * and layerEntry() wraps that together with the transform and a name. Both read the fields when
 * called, so changes must be made before. Nothing checks that the fields agree with each other,
 * which lets a test describe inconsistent input too.
 */
#pragma once
// Photoshop layer entries of type layers as the reader delivers them: "textTransformation" and
// "textAttributes" whose "EngineData" is parsed engine data, built here from a few styles.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

struct PhotoshopTypeEntry {
    QString text = QStringLiteral("Hello\r");
    QVariantList fontNames{QStringLiteral("DejaVuSans")};
    // Run lengths count characters of the text including its final \r: "Hello\r" is 6. A test that
    // changes the text has to adapt these and paragraphLengths if the runs are still to cover it.
    QVariantList styleLengths{6};
    // One sheet per entry of styleLengths, in the same order. "Font" is an index into fontNames.
    QVariantList styles{QVariantMap{{QStringLiteral("Font"), 0}, {QStringLiteral("FontSize"), 24}}};
    QVariantMap defaultStyle{{QStringLiteral("Font"), 0}, {QStringLiteral("FontSize"), 12}, {QStringLiteral("AutoLeading"), true}};
    // An index into the style sheet set, which engineData() fills with defaultStyle alone, so 0 is
    // the only index that exists there.
    int normalStyleSheet = 0;
    QVariantList paragraphLengths{6};
    // The single paragraph sheet is empty, so the run sets no properties of its own.
    QVariantList paragraphs{QVariantMap{}};
    QVariantMap defaultParagraph{{QStringLiteral("Justification"), 0}};
    // No scaling or rotation, only a move to (200, 300).
    QVariantMap transform{{QStringLiteral("xx"), 1}, {QStringLiteral("xy"), 0}, {QStringLiteral("yx"), 0},
                          {QStringLiteral("yy"), 1}, {QStringLiteral("tx"), 200}, {QStringLiteral("ty"), 300}};

    // Puts each sheet two levels deep, as {runKey: {sheetKey: sheet}}, and keeps the order, so
    // that run i still belongs to length i.
    static QVariantList wrapped(const QVariantList& sheets, const QString& runKey, const QString& sheetKey)
    {
        QVariantList runs;
        for (const QVariant& sheet : sheets) runs.append(QVariantMap{{runKey, QVariantMap{{sheetKey, sheet}}}});
        return runs;
    }

    QVariantMap engineData() const
    {
        // The order of fontNames is kept, because the styles refer to fonts by position.
        QVariantList fontSet;
        for (const QVariant& name : fontNames) fontSet.append(QVariantMap{{QStringLiteral("Name"), name}});
        const QVariantMap engineDict{
            {QStringLiteral("Editor"), QVariantMap{{QStringLiteral("Text"), text}}},
            {QStringLiteral("StyleRun"),
             QVariantMap{{QStringLiteral("RunLengthArray"), styleLengths},
                         {QStringLiteral("RunArray"), wrapped(styles, QStringLiteral("StyleSheet"), QStringLiteral("StyleSheetData"))}}},
            {QStringLiteral("ParagraphRun"),
             QVariantMap{{QStringLiteral("RunLengthArray"), paragraphLengths},
                         {QStringLiteral("RunArray"), wrapped(paragraphs, QStringLiteral("ParagraphSheet"), QStringLiteral("Properties"))}}}};
        const QVariantMap resources{
            {QStringLiteral("FontSet"), fontSet},
            {QStringLiteral("StyleSheetSet"), QVariantList{QVariantMap{{QStringLiteral("StyleSheetData"), defaultStyle}}}},
            {QStringLiteral("ParagraphSheetSet"), QVariantList{QVariantMap{{QStringLiteral("Properties"), defaultParagraph}}}},
            {QStringLiteral("TheNormalStyleSheet"), normalStyleSheet},
            {QStringLiteral("TheNormalParagraphSheet"), 0}};
        return {{QStringLiteral("EngineDict"), engineDict}, {QStringLiteral("ResourceDict"), resources}};
    }

    QVariantMap layerEntry(const QString& name = QStringLiteral("Words")) const
    {
        return {{QStringLiteral("type"), 0},
                {QStringLiteral("name"), name},
                {QStringLiteral("textTransformation"), transform},
                {QStringLiteral("textAttributes"), QVariantMap{{QStringLiteral("EngineData"), engineData()}}}};
    }
};
