#pragma once
// The dictionaries that the readers of Adobe brush, tool-preset, pattern, swatch and gradient
// files hand to the value items: the keys both sides agree on. Values come from files and are
// checked by whoever reads them.

#include <QString>

namespace interchange {

// Picture entries: patterns of pattern files (always with kForBrush) and sampled tips of brush
// and tool-preset files (never with it). The channel bytes are in the file at kChannelsDataPath,
// or parked in the storage manager's temporary registry under kTempName.
inline const QString kName = QStringLiteral("name");
inline const QString kIdentifier = QStringLiteral("identifier");
inline const QString kWidth = QStringLiteral("width");
inline const QString kHeight = QStringLiteral("height");
inline const QString kContainsAlpha = QStringLiteral("containsAlpha");
inline const QString kBitsPerComponent = QStringLiteral("bitsPerComponent");
inline const QString kBytesPerRow = QStringLiteral("bytesPerRow");
inline const QString kForBrush = QStringLiteral("forBrush");
// 1 grey, 3 RGB, 4 CMYK in picture entries; the file's colour space number in swatches.
inline const QString kColorModel = QStringLiteral("colorModel");
inline const QString kChannelsDataPath = QStringLiteral("channelsDataPath");
inline const QString kTempName = QStringLiteral("tempName");

// Brush file result: {kSamples: picture entries, kDescription: {kBrushes: brush descriptors}}.
inline const QString kSamples = QStringLiteral("samples");
inline const QString kDescription = QStringLiteral("description");
inline const QString kBrushes = QStringLiteral("Brushes");
// Tool-preset file result: {kResources: picture entries, kDescription: tool preset entries}.
inline const QString kResources = QStringLiteral("resources");
inline const QString kSettings = QStringLiteral("settings");
inline const QString kClassId = QStringLiteral("ClassId");

// Swatches: kColorModel (a number, or a four-letter model text in swatch exchange files),
// kValueType, and the values under kW, kX, kY, kZ; kW may be a unit value {kUnitType, kValue}.
inline const QString kValueType = QStringLiteral("valueType");
inline const QString kValueTypeFloat32 = QStringLiteral("Float32");
inline const QString kValueTypeInt16 = QStringLiteral("Int16");
inline const QString kValueTypeInt8 = QStringLiteral("Int8");
inline const QString kValueTypePercent = QStringLiteral("Percent");
inline const QString kW = QStringLiteral("w");
inline const QString kX = QStringLiteral("x");
inline const QString kY = QStringLiteral("y");
inline const QString kZ = QStringLiteral("z");
inline const QString kUnitType = QStringLiteral("UnitType");
inline const QString kValue = QStringLiteral("Value");
inline const QString kGroupName = QStringLiteral("groupName");
inline const QString kColorType = QStringLiteral("colorType");

}  // namespace interchange
