#pragma once
// The map resources of the descriptor readers: JSON property lists under resources/formats/.

#include <QString>
#include <QVariantMap>

namespace mapResources {

inline const QString kDescriptionKeyMap = QStringLiteral("QVDescriptionKeyMap");
// Blend-mode codes of layer records ("mul ") and of descriptors ("Mltp") to engine blend modes.
inline const QString kBlendingModeEnumMap = QStringLiteral("QVBlendingModeEnumMap");
inline const QString kGradientColorStopTypeEnumMap = QStringLiteral("QVGradientColorStopTypeEnumMap");
inline const QString kNoiseGradientColorModelEnumMap = QStringLiteral("QVNoiseGradientColorModelEnumMap");
inline const QString kGradientTypeEnumMap = QStringLiteral("QVGradientTypeEnumMap");

// The map of that name; empty when the resource is missing or holds no dictionary.
QVariantMap propertyListNamed(const QString& name);

}  // namespace mapResources
