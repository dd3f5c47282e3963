// Keys of the layer and effect dictionaries that several files of the layer floor read and write.
#pragma once

#include <QString>

namespace TavLayerDictionaryKeys {

inline const QString kBlending = QStringLiteral("blending");
inline const QString kEnabled = QStringLiteral("enabled");
inline const QString kExpanded = QStringLiteral("expanded");
inline const QString kIdentifier = QStringLiteral("identifier");
inline const QString kLayers = QStringLiteral("layers");
inline const QString kName = QStringLiteral("name");
inline const QString kOpacity = QStringLiteral("opacity");
inline const QString kPigmentMode = QStringLiteral("pigmentMode");
inline const QString kProperties = QStringLiteral("properties");
inline const QString kType = QStringLiteral("type");
inline const QString kUsed = QStringLiteral("used");
// The unit of a percentage value in an effect's or a layer's dictionary.
inline constexpr qint64 kUnitPercent = 5;

}  // namespace TavLayerDictionaryKeys
