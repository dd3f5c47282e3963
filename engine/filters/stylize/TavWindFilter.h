#pragma once
// The wind filter: streaks "length" pixels long that light (or "dark") pixels leave linearly at
// "angle" ("mode" 1), or towards (2) or away from (3) the centre "centerX", "centerY", which a
// pivot handle on the canvas shows in those two modes. The handle receives every press, so a
// press anywhere takes the centre there; a typed or reset centre moves it. The live preview reads
// without interpolation, the apply interpolates. The seed is drawn once per filter object, so the
// random streak lengths stay put between preview and apply and through a reset.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/stylize/TavWindOperation.h"

class TavWindFilter : public TavFilterKind<TavWindFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavWindFilter", "Wind", TavFilterNaming::Filters, "TLWindFilterController", "TavWindOperation", "Filter Node",
                                                 {"Stylize", 24050, "filterWindClicked", "Wind", "Wind...", 2405}};
    static constexpr const auto& kParameters = TavWindOperation::kParameters;
    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;
    void propertyChanged(const QString& key) override;
    void addHelpers() override;
    void beginHandle(const std::shared_ptr<TavHandle>& handle) override;
    void moveHandle(const std::shared_ptr<TavHandle>& handle) override;
    void cleanup() override;
    // Stores the point as the centre, rounded to its tenth of a pixel and kept in its range.
    void moveCenterToLocation(TavPoint location);
    TavPoint center() const;
    float randomSeed() const { return m_randomSeed; }

protected:
    void prepareProperties() override;

private:
    // The linear wind has no centre: its handle hides; the other modes show it.
    void showHideHelper();

    float m_randomSeed = 0;
    std::shared_ptr<TavHandle> m_centerHelper;
};
