/*
 * Keeps the installed fonts in one flat vector of records and answers font questions from it.
 * build asks the source for its faces, groups them by family, sorts the families and the faces
 * inside them, and fills two hashes: family name to a range of the vector, PostScript name to an
 * index. Lookups go through recordsOfFamily or recordForPostscriptName, and searches for a related
 * typeface run ordered rules over a family's range. refresh runs build again, which invalidates
 * record pointers and spans handed out earlier, and then tells observers.
 */
#include "engine/text/TavFontManager.h"

#include "engine/text/TavFontconfigSource.h"
#include "engine/text/TavParagraphStyle.h"
#include "platform/TavNotificationCenter.h"

#include <QGuiApplication>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

// A member without a name is called by its full name less the family name, "Regular" when nothing is left.
QString typefaceNameOfFace(const TavFontFace& face)
{
    if (!face.memberName.isEmpty()) return face.memberName;
    QString name = face.fullName;
    if (name.startsWith(face.familyName)) name = name.mid(face.familyName.size());
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Regular") : name;
}

// Regular-weight faces first, then lighter before heavier, fewer traits, and names.
bool precedesInFamily(const TavFontRecord& a, const TavFontRecord& b)
{
    // Weights 0.4, 0, -0.4 and 0.23 come out as 0, -0.4, 0.23, 0.4. The head of this order is the
    // family's default typeface, so changing the comparison changes what a null typeface name
    // means.
    if ((a.weight == 0) != (b.weight == 0)) return a.weight == 0;
    if (a.weight != b.weight) return a.weight < b.weight;
    if (a.traitsCount != b.traitsCount) return a.traitsCount < b.traitsCount;
    return a.typefaceName.compare(b.typefaceName, Qt::CaseInsensitive) < 0;
}

const TavFontRecord* firstRecordWhere(std::span<const TavFontRecord> records,
                                      const std::function<bool(const TavFontRecord&)>& matches)
{
    const auto found = std::find_if(records.begin(), records.end(), matches);
    return found == records.end() ? nullptr : &*found;
}

using RecordRule = std::function<bool(const TavFontRecord&)>;

}  // namespace

TavFontManager::TavFontManager(std::unique_ptr<TavFontSource> source) : m_source(std::move(source)) { build(); }

TavFontManager& TavFontManager::sharedInstance()
{
    // The manager is allocated once and not deleted, so the pointer captured by the connection
    // stays valid. The connection is attempted on this first call alone: if no QGuiApplication
    // exists yet, the catalogue is built but does not refresh itself on activation.
    static TavFontManager* const shared = [] {
        auto* manager = new TavFontManager(std::make_unique<TavFontconfigSource>());
        if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QObject::connect(application, &QGuiApplication::applicationStateChanged, application,
                             [manager](Qt::ApplicationState state) {
                                 if (state == Qt::ApplicationActive) manager->refreshIfFontsChanged();
                             });
        }
        return manager;
    }();
    return *shared;
}

std::unique_ptr<TavFontManager> TavFontManager::createWithFontSource(std::unique_ptr<TavFontSource> source)
{
    return std::unique_ptr<TavFontManager>(new TavFontManager(std::move(source)));
}

void TavFontManager::build()
{
    m_records.clear();
    m_families.clear();
    m_byPostscriptName.clear();
    m_familyNames.clear();

    QHash<QString, std::vector<TavFontFace>> facesByFamily;
    for (TavFontFace& face : m_source->availableFaces()) {
        auto& faces = facesByFamily[face.familyName];
        // An empty list means the family is met for the first time, so its name is appended once.
        // The face is moved from last, after its family name has been read.
        if (faces.empty()) m_familyNames.append(face.familyName);
        faces.push_back(std::move(face));
    }
    std::stable_sort(m_familyNames.begin(), m_familyNames.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    for (const QString& family : std::as_const(m_familyNames)) {
        const qsizetype begin = qsizetype(m_records.size());
        QSet<QString> namesSeen;
        for (const TavFontFace& face : facesByFamily.value(family)) {
            QString typeface = typefaceNameOfFace(face);
            if (namesSeen.contains(typeface))
                typeface += QLatin1Char('2');
            else
                namesSeen.insert(typeface);
            m_records.push_back({face.postscriptName, family, typeface, face.weight, face.traitsCount, face.bold, face.italic});
        }
        // The sort covers the tail appended for this family, so ranges stored for earlier families
        // stay right. Positions are stored because m_records may reallocate as it grows: 4 faces
        // placed after 10 records are kept as begin 10, count 4.
        std::stable_sort(m_records.begin() + begin, m_records.end(), precedesInFamily);
        m_families.insert(family, {begin, qsizetype(m_records.size()) - begin});
    }
    // The first record of a name wins, as a scan from the start would find it.
    for (qsizetype i = qsizetype(m_records.size()) - 1; i >= 0; --i) m_byPostscriptName[m_records[size_t(i)].postscriptName] = i;
}

std::span<const TavFontRecord> TavFontManager::recordsOfFamily(const QString& family) const
{
    // An unknown family yields an empty span, so callers can loop or search without a separate
    // check. The match is exact, including case.
    const auto found = m_families.constFind(family);
    if (found == m_families.cend()) return {};
    return std::span<const TavFontRecord>(m_records).subspan(size_t(found->begin), size_t(found->count));
}

QStringList TavFontManager::sortedTypefaceNamesForFamilyName(const QString& family) const
{
    QStringList names;
    for (const TavFontRecord& record : recordsOfFamily(family)) names.append(record.typefaceName);
    return names;
}

QString TavFontManager::defaultTypefaceNameForFamilyName(const QString& family) const
{
    const auto records = recordsOfFamily(family);
    return records.empty() ? QString() : records.front().typefaceName;
}

const TavFontRecord* TavFontManager::recordForFamilyNameAndTypefaceName(const QString& family,
                                                                        const QString& typeface) const
{
    // A null name is replaced by the default typeface, while an empty but non-null one is looked
    // up as it stands. For an unknown family the span is empty, so the result is nullptr either
    // way.
    const QString wanted = typeface.isNull() ? defaultTypefaceNameForFamilyName(family) : typeface;
    return firstRecordWhere(recordsOfFamily(family), [&](const TavFontRecord& r) { return r.typefaceName == wanted; });
}

const TavFontRecord* TavFontManager::recordForPostscriptName(const QString& postscriptName) const
{
    const auto found = m_byPostscriptName.constFind(postscriptName);
    return found == m_byPostscriptName.cend() ? nullptr : &m_records[size_t(*found)];
}

bool TavFontManager::fontExistsForFamilyName(const QString& family) const { return !recordsOfFamily(family).empty(); }

bool TavFontManager::fontExistsForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const
{
    return recordForFamilyNameAndTypefaceName(family, typeface) != nullptr;
}

bool TavFontManager::fontExistsForPostscriptName(const QString& postscriptName) const
{
    return recordForPostscriptName(postscriptName) != nullptr;
}

QString TavFontManager::postscriptNameForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const
{
    const TavFontRecord* record = recordForFamilyNameAndTypefaceName(family, typeface);
    return record ? record->postscriptName : QString();
}

bool TavFontManager::boldForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const
{
    const TavFontRecord* record = recordForFamilyNameAndTypefaceName(family, typeface);
    return record && record->bold;
}

bool TavFontManager::italicForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const
{
    const TavFontRecord* record = recordForFamilyNameAndTypefaceName(family, typeface);
    return record && record->italic;
}

bool TavFontManager::boldSupportedForFamilyName(const QString& family) const
{
    const auto records = recordsOfFamily(family);
    return std::any_of(records.begin(), records.end(), [](const TavFontRecord& r) { return r.bold; }) &&
           std::any_of(records.begin(), records.end(), [](const TavFontRecord& r) { return !r.bold; });
}

bool TavFontManager::italicSupportedForFamilyName(const QString& family) const
{
    const auto records = recordsOfFamily(family);
    return std::any_of(records.begin(), records.end(), [](const TavFontRecord& r) { return r.italic; }) &&
           std::any_of(records.begin(), records.end(), [](const TavFontRecord& r) { return !r.italic; });
}

QString TavFontManager::familyNameForFont(const TavFont& font) const
{
    const TavFontRecord* record = recordForPostscriptName(font.postscriptName);
    return record ? record->familyName : QString();
}

QString TavFontManager::typefaceNameForFont(const TavFont& font) const
{
    const TavFontRecord* record = recordForPostscriptName(font.postscriptName);
    return record ? record->typefaceName : QString();
}

void TavFontManager::refresh()
{
    // The rebuild comes first so that observers of the notification read the new list.
    build();
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(fontListDidChangeNotification, nullptr));
}

void TavFontManager::refreshIfFontsChanged()
{
    // With the fontconfig source this question also reloads a stale configuration, so it has to
    // come before build lists the faces.
    if (m_source->fontsChanged()) refresh();
}

QString TavFontManager::typefaceNameByRules(const QString& family, std::span<const RecordRule> rules) const
{
    const auto records = recordsOfFamily(family);
    // Rules are the outer loop: a match of an earlier rule wins even if it sits last in the
    // family, and catalogue order decides between records that satisfy the same rule.
    for (const RecordRule& rule : rules) {
        if (const TavFontRecord* match = firstRecordWhere(records, rule)) return match->typefaceName;
    }
    return defaultTypefaceNameForFamilyName(family);
}

QString TavFontManager::typefaceNameForFamilyNameAndTypefaceNameBold(const QString& family, const QString& typeface,
                                                                    bool bold) const
{
    const TavFontRecord* found = recordForFamilyNameAndTypefaceName(family, typeface);
    // An unknown typeface is treated as weight 0, neither bold nor italic.
    const TavFontRecord source = found ? *found : TavFontRecord{};
    // The name goes back as given, so a null one stays null and still stands for the default
    // typeface.
    if (source.bold == bold) return typeface;
    // When bold is wanted from an italic face, a bold italic is taken first, then a bold upright;
    // with no bold face at all, the family's default typeface is returned. The lambdas capture
    // locals by reference, so the rules must not outlive this call.
    const RecordRule rules[] = {
        [&](const TavFontRecord& r) { return r.bold == bold && r.italic == source.italic; },
        [&](const TavFontRecord& r) { return r.bold == bold; },
    };
    return typefaceNameByRules(family, rules);
}

QString TavFontManager::typefaceNameForFamilyNameAndTypefaceNameItalic(const QString& family, const QString& typeface,
                                                                      bool italic) const
{
    const TavFontRecord* found = recordForFamilyNameAndTypefaceName(family, typeface);
    const TavFontRecord source = found ? *found : TavFontRecord{};
    if (source.italic == italic) return typeface;
    // For a bold source of weight 0.4 and italics at 0 and 0.56, the first rule finds nothing and
    // the second picks 0.56, because bold is paired with a non-zero weight. A source of weight 0.3
    // that is not bold falls to the italic at 0 when none has its own weight.
    const RecordRule rules[] = {
        [&](const TavFontRecord& r) { return r.italic == italic && r.weight == source.weight; },
        [&](const TavFontRecord& r) { return r.italic == italic && (r.weight != 0) == source.bold; },
        [&](const TavFontRecord& r) { return r.italic == italic && r.weight == 0; },
        [&](const TavFontRecord& r) { return r.italic == italic; },
    };
    return typefaceNameByRules(family, rules);
}

QString TavFontManager::typefaceNameForFamilyNameSimilarToPostscriptName(const QString& family,
                                                                          const QString& postscriptName) const
{
    const TavFontRecord* found = recordForPostscriptName(postscriptName);
    const TavFontRecord source = found ? *found : TavFontRecord{};
    // Weight outranks slant once no face agrees on both. For a bold italic source of weight 0.4
    // and a family of Regular 0, Italic 0 and Bold 0.4, the first two rules fail and the third
    // picks Bold.
    const RecordRule rules[] = {
        [&](const TavFontRecord& r) { return r.weight == source.weight && r.italic == source.italic; },
        [&](const TavFontRecord& r) { return (r.weight != 0) == source.bold && r.italic == source.italic; },
        [&](const TavFontRecord& r) { return r.weight == source.weight; },
        [&](const TavFontRecord& r) { return (r.weight != 0) == source.bold; },
        [&](const TavFontRecord& r) { return r.italic == source.italic; },
    };
    return typefaceNameByRules(family, rules);
}

int TavFontManager::tavTextAlignmentToSystemTextAlignment(int alignment)
{
    // 1 has no case of its own and shares the default with unknown numbers.
    switch (alignment) {
    case 2: return TavParagraphStyle::Center;
    case 3: return TavParagraphStyle::Right;
    case 4: return TavParagraphStyle::Justified;
    default: return TavParagraphStyle::Left;
    }
}

int TavFontManager::systemTextAlignmentToTavTextAlignment(int alignment)
{
    switch (alignment) {
    case TavParagraphStyle::Center: return 2;
    case TavParagraphStyle::Right: return 3;
    case TavParagraphStyle::Justified: return 4;
    default: return 1;
    }
}
