// What the image's own files share: keys of its dictionary and the cast to a raster layer.
#pragma once

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/image/TavRenderIsolation.h"
#include "engine/layers/TavLoadContentMerger.h"

#include <QString>

#include <memory>

namespace TavImage3Internals {

inline const QString kBlending = QStringLiteral("blending");
inline const QString kWidth = QStringLiteral("width");
inline const QString kHeight = QStringLiteral("height");
inline const QString kGuidelines = QStringLiteral("guidelines");
inline const QString kColorProfile = QStringLiteral("colorProfile");
using render_isolation::kMasking;

// The layer as a raster layer; nullptr for any other kind.
inline std::shared_ptr<TavLoadContentMerger> rasterLayer(const TavImage3::MergerPtr& merger)
{
    return std::dynamic_pointer_cast<TavLoadContentMerger>(merger);
}

// Activates the tool of the class through the installed tools library, if there is one.
inline void activateToolWithClass(const QString& className)
{
    if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolWithClass(className);
}

}  // namespace TavImage3Internals
