/*
 * Keeps one colour lookup table that maps the image's profile to the display's. A refresh either
 * drops the table, when there is no image or no profile name, or builds one if the name differs
 * from the stored one. The table is held in memory by a swap lock taken on creation, so each path
 * that lets go of it runs through dropTable.
 */
#include "app/canvas/TLColorProfileLookup.h"

#include "engine/image/TavImage3.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TLSettings.h"

#include <QFile>

TLColorProfileLookup::TLColorProfileLookup() = default;

TLColorProfileLookup::~TLColorProfileLookup() { dropTable(); }

void TLColorProfileLookup::dropTable()
{
    // The swap lock from the reload is undone before the reference goes, so a table that others
    // still share can be swapped again.
    if (m_table) {
        m_table->unpreventFromSwapping();
        m_table.reset();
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
    const QString profile = image.colorProfile();
    // The key is the document profile's name alone; a new display profile takes effect at the next
    // reload.
    if (m_table && m_currentColorProfile == profile) return;
    m_currentColorProfile = profile;
    reloadColorProfileLookupTableForImage(image);
}

void TLColorProfileLookup::reloadColorProfileLookupTableForImage(TavImage3& image)
{
    dropTable();
    const QByteArray documentSpace = ColorProfileUtils::profileDataForProfileWithName(image.colorProfile());
    m_table = ColorProfileUtils::lookupTableFromTo(documentSpace, displayProfileData());
    m_table->preventFromSwapping();
}

QByteArray TLColorProfileLookup::displayProfileData()
{
    const QString path = TLSettings::objectForKey(kDisplayProfilePathKey).toString();
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxProfileFileSize) {
            const QByteArray data = file.read(kMaxProfileFileSize);
            // A null name means the data was not recognised as a profile; that, like a missing,
            // unopenable or oversized file, falls through to sRGB.
            if (!ColorProfileUtils::profileNameForProfileWithData(data).isNull()) return data;
        }
    }
    return ColorProfileUtils::profileDataForProfileWithName(ColorProfileUtils::srgbProfileName());
}
