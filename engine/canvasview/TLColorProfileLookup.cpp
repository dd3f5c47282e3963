/*
 * Keeps one look-up table that carries a document's colours into the display's colour space, and
 * rebuilds it only when the remembered profile name changes. A refresh either drops the table, for
 * no image or no profile, or compares names and reloads. A reload reads both profiles and builds
 * nothing when they describe one space, so a null table is a valid result that means drawing
 * without conversion. A table is kept from swapping while it is held and released before it goes.
 */
#include "engine/canvasview/TLColorProfileLookup.h"

#include "engine/image/TavImage3.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TLSettings.h"

#include <QFile>

#include <cstring>

TLColorProfileLookup::TLColorProfileLookup() = default;

TLColorProfileLookup::~TLColorProfileLookup() { dropTable(); }

void TLColorProfileLookup::dropTable()
{
    if (m_table) {
        m_table->unpreventFromSwapping();
        m_table.reset();
        // The count moves only when a table really goes, so a repeated drop does not make a drawn
        // frame look outdated.
        ++m_tableGeneration;
    }
}

void TLColorProfileLookup::refreshColorProfileLookupTableStorage(TavImage3* image)
{
    if (!image || image->colorProfile().isEmpty()) {
        dropTable();
        m_currentColorProfile.clear();
        return;
    }
    loadLookupTableIfNecessary(*image);
}

void TLColorProfileLookup::loadLookupTableIfNecessary(TavImage3& image)
{
    // No table at all is the answer when the document's space is the display's: only a new
    // profile asks again.
    const QString profile = image.colorProfile();
    if (m_currentColorProfile == profile) return;
    m_currentColorProfile = profile;
    reloadColorProfileLookupTableForImage(image);
}

void TLColorProfileLookup::reloadColorProfileLookupTableForImage(TavImage3& image)
{
    dropTable();
    const QByteArray documentSpace = ColorProfileUtils::profileDataForProfileWithName(image.colorProfile());
    const QByteArray displaySpace = displayProfileData();
    if (isSameColorSpace(documentSpace, displaySpace)) return;
    m_table = ColorProfileUtils::lookupTableFromTo(documentSpace, displaySpace);
    m_table->preventFromSwapping();
    ++m_tableGeneration;
}

bool TLColorProfileLookup::isSameColorSpace(const QByteArray& a, const QByteArray& b)
{
    // ICC header: the creation date and time at bytes 24-35, the profile checksum at 84-99.
    constexpr qsizetype kHeaderSize = 128;
    // Data shorter than a header never matches, not even itself, which keeps the ranges below
    // inside both arrays.
    if (a.size() != b.size() || a.size() < kHeaderSize) return false;
    const auto sameIn = [&a, &b](qsizetype from, qsizetype to) { return std::memcmp(a.constData() + from, b.constData() + from, size_t(to - from)) == 0; };
    return sameIn(0, 24) && sameIn(36, 84) && sameIn(100, a.size());
}

QByteArray TLColorProfileLookup::displayProfileData()
{
    const QString path = TLSettings::objectForKey(kDisplayProfilePathKey).toString();
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxProfileFileSize) {
            const QByteArray data = file.read(kMaxProfileFileSize);
            // Being readable is not enough: data for which no profile name is found falls through
            // to sRGB.
            if (!ColorProfileUtils::profileNameForProfileWithData(data).isNull()) return data;
        }
    }
    return ColorProfileUtils::profileDataForProfileWithName(ColorProfileUtils::srgbProfileName());
}
