#pragma once
// The guides tool (type 8): a press picks the static guide nearest the pointer within 20 screen
// points and a drag moves it along its axis, on whole pixels, as one undo step "Guidelines"; a
// press away from every guide deselects them. Guides are made and removed from the rulers; this
// tool only selects and moves them. It paints nothing and needs no brush, colour or layer.

#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"

class TavGuidelines;

class TavGuidelinesTool : public TavToolKind<TavGuidelinesTool, TavTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 8;
    // Screen points within which a press picks a guide.
    static constexpr double kPickRadius = 20;

    static constexpr TavToolAnswers kAnswers{.type = kType, .iconName = "ToolGuidelines",
                                             .controllerName = "TLGuidelinesToolController", .toolpack = 8,
                                             .drawableClass = "", .drawableMode = 1,
                                             .requiredLayerMode = kAnyLayer, .needsBrush = false,
                                             .needsColor = false, .receiveBeginEventWithoutMoving = true};

    // Clears the selection a click left.
    void deactivate() override;

    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;

protected:
    TavGuidelinesTool() = default;

private:
    static std::shared_ptr<TavGuidelines> activeGuides();

    // Where the picked guide was when the drag began.
    double m_startLocation = 0;
};
