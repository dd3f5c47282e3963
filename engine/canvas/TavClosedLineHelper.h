#pragma once
// The closed polyline: the outline of a free transform and of a lasso.

#include "engine/canvas/TavLineHelper.h"

class TavClosedLineHelper : public TavLineHelper {
public:
    static std::shared_ptr<TavClosedLineHelper> create()
    {
        return initialized(std::shared_ptr<TavClosedLineHelper>(new TavClosedLineHelper()));
    }
    bool closeLine() const override { return true; }

private:
    TavClosedLineHelper() = default;
};
