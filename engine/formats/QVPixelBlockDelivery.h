#pragma once
// How a reader hands on a decoded pixel block (the composite, a layer, a mask) as soon as it is
// complete: by name through the temporary-data callback, or, without one, as a working file in
// the private temporary folder.

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace pixelBlocks {

using TempDataBlock = std::function<void(const QVariantMap& dictionary, const QByteArray& pixels)>;

inline const QString kCompleteImageDataFolder = QStringLiteral("completeImageData");
inline const QString kLayerDataFolder = QStringLiteral("layerData");
inline const QString kMaskDataFolder = QStringLiteral("maskData");
// Brush tips and patterns of brush, pattern and tool preset files.
inline const QString kBrushDataFolder = QStringLiteral("brushData");
inline const QString kPatternDataFolder = QStringLiteral("PatternData");

// With a callback: `tempName` becomes "<folder>/<UUID>" and the callback gets the owner's
// dictionary (made after the name is set) with the block. Without one: the block is saved as a
// working file named by the UUID in `folder` and `path` is where it went (empty when it could
// not be written).
void deliver(const TempDataBlock& callback, const QString& folder, const QByteArray& block, QString& tempName, QString& path,
             const std::function<QVariantMap()>& ownerDictionary);

}  // namespace pixelBlocks
