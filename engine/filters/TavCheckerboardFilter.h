#pragma once
// The checkerboard filter: squares of "size" pixels in the "color" slot (black at first) at
// "checkerboardOpacity" and the "color2" slot (white at first) at "checkerboardOpacity2",
// swapped by "invert", anchored at the selection's top-left corner or else at the document
// origin.

#include "engine/filters/TavFilterable.h"

class TavCheckerboardFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavCheckerboardFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("Checkerboard"); }
    QString controllerName() const override { return QStringLiteral("TLCheckerboardFilterController"); }
    bool isFast() const override { return true; }
    bool needsColor() const override { return true; }
    bool needsColor2() const override { return true; }
    void updateOperationsParameters() override;
    // The corner of the first square, fixed when the properties are built.
    TavPoint origin() const { return m_origin; }

protected:
    TavCheckerboardFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;

private:
    TavPoint m_origin;
};
