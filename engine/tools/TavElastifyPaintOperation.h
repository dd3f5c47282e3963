#pragma once
// One liquify brush dab into the vector field (the format of TavElastifyVectors), in one of eight
// modes: 1 "Smudge", 2 "Grow", 3 "Shrink", 4 "Twirl Right", 5 "Twirl Left", 6 "Shift",
// 7 "Remove", 8 "Smooth"; or, with "resetOnly", zero vectors everywhere it draws. Input 1 is a
// copy of the field, the output the field itself. The pass draws the input rect of the output
// rect, in texels: with the input rect the dab's square and the output rect the whole field, only
// the square is drawn and the rest of the field keeps its values. GPU only.
//
// Parameters: "paintLocation" (the dab centre, in cells), "paintDirection" (the stroke vector of
// modes 1 and 6), "paintSize" (the diameter, in cells), "paintStrength", "paintMode",
// "smoothDirection" (0: mode 8 averages along the row; otherwise along the column),
// "storingMultiplier", "pixelsPerVector", "resetOnly" and "vectorsSize" (the grid, W x H).

#include "engine/gpu/TavOperation2.h"

class TavElastifyPaintOperation : public TavOperation2 {
public:
    static inline const QString kClassName = QStringLiteral("TavElastifyPaintOperation");

    bool needsOutputStorageDetails() const override { return true; }
    int edgeMode() const override { return 1; }

protected:
    friend class TavOperation2;
    TavElastifyPaintOperation() = default;
    void init() override;
    void setUniforms() override;
};
