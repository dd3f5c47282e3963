#include "util/TavStringAdditions.h"

#include <QRegularExpression>
#include <QStringList>

namespace replace {

QString stringByRemovingStringBetweenTags(const QString& text, const QString& tag)
{
    // QString::split would cut an empty separator between every character.
    if (tag.isEmpty()) return text;
    const QStringList pieces = text.split(tag, Qt::KeepEmptyParts, Qt::CaseSensitive);
    QString kept;
    for (qsizetype k = 0; k < pieces.size(); k += 2) kept += pieces[k];
    return kept;
}

QString stringByDeletetingPrefix(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString stringByDeletetingSuffix(const QString& text, const QString& suffix)
{
    return text.endsWith(suffix) ? text.chopped(suffix.size()) : text;
}

bool filenameHasForbiddenCharacters(const QString& name)
{
    static const QString forbidden = QStringLiteral("/\\:\"*<>|?\r\n\t") + QChar(u'\0');
    if (name.startsWith(QLatin1Char('.'))) return true;
    for (const QChar c : name)
        if (forbidden.contains(c)) return true;
    return false;
}

bool matchesRegex(const QString& text, const QString& pattern)
{
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    return expression.isValid() && expression.match(text).hasMatch();
}

QString enclosedWithQuotationMarks(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

bool isEmptyString(const QString& text) { return text.isEmpty(); }

} // namespace replace
