/*
 * Gives each pixel block a fresh UUID and passes it on by one of two routes, setting the temporary
 * name for the callback or the path for the saved file, never both.
 */
#include "engine/formats/QVPixelBlockDelivery.h"

#include "engine/formats/TavDataZIP.h"

#include <QUuid>

namespace pixelBlocks {

void deliver(const TempDataBlock& callback, const QString& folder, const QByteArray& block, QString& tempName, QString& path,
             const std::function<QVariantMap()>& ownerDictionary)
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (callback) {
        tempName = folder + QLatin1Char('/') + uuid;
        callback(ownerDictionary(), block);
        return;
    }
    path = zip::saveInTemporaryDirectoryWithNameDirectory(block, uuid, folder);
}

}  // namespace pixelBlocks
