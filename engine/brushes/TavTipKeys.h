// Keys of a tip's dictionary that the stamps and the tip measures share.
#pragma once

#include <QString>

namespace TavTipKeys {

inline const QString kHardness = QStringLiteral("hardness");
inline const QString kEdgeSoftness = QStringLiteral("edgeSoftness");
inline const QString kSqueeze = QStringLiteral("squeeze");

}  // namespace TavTipKeys
