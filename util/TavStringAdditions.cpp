#include "util/TavStringAdditions.h"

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

} // namespace replace
