#pragma once
// Reads a tool's styled hint line back through Qt's rich-text parser: its plain text and the runs
// set in bold.

#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

inline QStringList boldRunsOfHint(const QString& html, QString* plainText = nullptr)
{
    QTextDocument document;
    document.setHtml(html);
    if (plainText) *plainText = document.toPlainText();
    QStringList runs;
    for (auto fragment = document.begin().begin(); !fragment.atEnd(); ++fragment)
        if (fragment.fragment().charFormat().fontWeight() >= QFont::Bold) runs << fragment.fragment().text();
    return runs;
}
