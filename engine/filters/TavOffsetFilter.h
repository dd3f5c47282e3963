#pragma once
// The offset filter: the layer shifted by whole pixels, "offsetX" and "offsetY" each up to the
// canvas side (and to what a tile's source within a GPU texture allows); "edgeMode" says what
// comes in at the edges, by default the picture repeated, so that a pattern tile shows its seams
// in the middle.

#include "engine/filters/TavFilterable.h"

class TavOffsetFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavOffsetFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("Offset"); }
    QString controllerName() const override { return QStringLiteral("TLOffsetFilterController"); }
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;
    // The largest shift a tile's source keeps within a texture of the largest size:
    // trunc(largest − 512 − 20).
    static int largestOffset();

protected:
    TavOffsetFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
