#pragma once
// What the tools that host an editing session of the active image share: they paint nothing and
// need no brush, colour or drawable; they start their session's side when they activate (the
// transform tools) and close the session in their own way when another tool takes over, before
// the base's deactivation.

#include "engine/tools/TavTool.h"

class TavImage3;

class TavSessionHostTool : public TavTool {
public:
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return false; }

    void activate() final;
    void deactivate() final;

protected:
    TavSessionHostTool() = default;

    // The active document's image; null without one.
    static std::shared_ptr<TavImage3> activeImage();

private:
    virtual void openSession(TavImage3&) {}
    // Only while the kind's session still runs.
    virtual void closeSession(TavImage3& image) = 0;
};
