#pragma once
// The Image Size dialog's feature: the whole picture scales to a new pixel size with an
// interpolation and takes a new resolution. Lengths typed in physical units convert at the
// resolution being edited in the same dialog. The interpolation of the last resize is the next
// default in the same run (or the stored one, when the user asked to remember it). Done resizes
// as one undo step.

#include "engine/features/TavFeaturable.h"

class TavResizeImageFeature : public TavFeaturable {
public:
    static inline const QString kClassName = QStringLiteral("TavResizeImageFeature");
    static std::shared_ptr<TavResizeImageFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    QString controllerName() const override { return QStringLiteral("TLResizeImageController"); }
    void process() override;

    // The interpolation a new dialog starts with.
    static int defaultInterpolation();
    // The interpolation of the last resize of this run (2 until one was done).
    static int lastInterpolation();
    static void setLastInterpolation(int interpolation);

private:
    TavResizeImageFeature() = default;
    void buildProperties() override;
};
