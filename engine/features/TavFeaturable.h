#pragma once
// The base of the document features (resize canvas, resize image, palette, colour profiles, the
// helper settings): a feature object made for one image while its feature session runs. The
// base keeps the tool switch (keepTool NO), has no handles and does nothing on cancel, process,
// reset or cleanup; the kinds override what they need and register their classes by name.

#include "engine/image/TavImageFeature.h"

#include <memory>

class TavFeaturable : public TavImageFeature {
public:
    static inline const QString kClassName = QStringLiteral("TavFeaturable");
    static std::shared_ptr<TavFeaturable> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    void reset() override {}
    std::shared_ptr<TavImage3> image() const { return m_image.lock(); }

protected:
    TavFeaturable() = default;
    void initWithImage(const std::shared_ptr<TavImage3>& image) { m_image = image; }

private:
    std::weak_ptr<TavImage3> m_image;
};
