#pragma once
// The vignette filter: the "color" slot (black at first) at "vignetteOpacity" outside an ellipse
// ("radius", "hardness", "proportional") fitted to the selection's bounds or else the canvas,
// around "centerX" and "centerY", which open in the middle of that area. A pivot handle on the
// canvas shows the centre and receives every press, so a press anywhere takes the centre there
// and a drag moves it, never past the canvas's border; a centre typed in the window, or put
// back by a reset, moves the handle.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/render/TavVignetteOperation.h"

class TavVignetteFilter : public TavFilterKind<TavVignetteFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavVignetteFilter", "Vignette", TavFilterNaming::Filters, "TLVignetteFilterController", "TavVignetteOperation", "Filter Node",
                                                 {"Render", 25020, "filterVignetteClicked", "Vignette", "Vignette...", 2502}};
    static constexpr const auto& kParameters = TavVignetteOperation::kParameters;
    static inline const QString kCenterX = QStringLiteral("centerX");
    static inline const QString kCenterY = QStringLiteral("centerY");
    bool isFast() const override { return true; }
    bool needsColor() const override { return true; }
    void updateOperationsParameters() override;

    void addHelpers() override;
    void beginHandle(const std::shared_ptr<TavHandle>& handle) override;
    void moveHandle(const std::shared_ptr<TavHandle>& handle) override;
    void propertyChanged(const QString& key) override;
    void cleanup() override;
    // Stores the point as the centre through the property set, which keeps it on the canvas.
    void moveCenterToLocation(TavPoint location);
    TavPoint center() const;

protected:
    // The colour starts black.
    void prepareProperties() override;
    // The centre, after the rows.
    void addPropertiesAfterRows() override;

private:
    std::shared_ptr<TavHandle> m_centerHelper;
};
