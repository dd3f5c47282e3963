#include "app/canvas/TLColorProfileLookup.h"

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
    }
}

void TLColorProfileLookup::refreshColorProfileLookupTableStorage(TavImage3* image)
{
    const QString profile = image ? image->colorProfile() : QString();
    if (profile.isEmpty()) {
        dropTable();
        m_currentColorProfile.clear();
        return;
    }
    loadLookupTableIfNecessary(*image);
}

void TLColorProfileLookup::loadLookupTableIfNecessary(TavImage3& image)
{
    if (m_currentColorProfile == image.colorProfile()) return;
    m_currentColorProfile = image.colorProfile();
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
}

bool TLColorProfileLookup::isSameColorSpace(const QByteArray& a, const QByteArray& b)
{
    // ICC header: the creation date and time at bytes 24-35, the profile checksum at 84-99.
    constexpr qsizetype kHeaderSize = 128;
    const auto differsOutsideStamps = [&a, &b](qsizetype from, qsizetype to) {
        return std::memcmp(a.constData() + from, b.constData() + from, size_t(to - from)) != 0;
    };
    return a.size() == b.size() && a.size() >= kHeaderSize && !differsOutsideStamps(0, 24) && !differsOutsideStamps(36, 84)
           && !differsOutsideStamps(100, a.size());
}

QByteArray TLColorProfileLookup::displayProfileData()
{
    const QString path = TLSettings::objectForKey(kDisplayProfilePathKey).toString();
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxProfileFileSize) {
            const QByteArray data = file.read(kMaxProfileFileSize);
            if (!ColorProfileUtils::profileNameForProfileWithData(data).isNull()) return data;
        }
    }
    return ColorProfileUtils::profileDataForProfileWithName(ColorProfileUtils::srgbProfileName());
}
