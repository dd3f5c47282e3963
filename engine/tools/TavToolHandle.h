#pragma once
// A handle of the handle-host interface shown by a tool: one of the tool's image helpers, whose
// drags the tool reports to this handle as the helper's delegate, and this handle to its owner.

#include "engine/features/TavImageHelperDelegate.h"
#include "engine/layers/TavHandleHost.h"

class TavTool;

class TavToolHandle : public TavHandle, public TavImageHelperDelegate, public std::enable_shared_from_this<TavToolHandle> {
public:
    // A movable helper of the shape added to the tool's helpers.
    static std::shared_ptr<TavHandle> addToTool(TavTool& tool, TavHandleShape shape, const std::weak_ptr<TavHandleDelegate>& delegate);

    TavPoint location() const override;
    void setLocation(TavPoint location) override;
    void setReceivesAllEvents(bool receives) override;
    void setHidden(bool hidden) override;
    void remove() override;

    void beginHelper(const std::shared_ptr<TavImageHelper>& helper) override;
    void moveHelper(const std::shared_ptr<TavImageHelper>& helper) override;
    void endHelper(const std::shared_ptr<TavImageHelper>& helper) override;

private:
    TavToolHandle(TavTool& tool, std::shared_ptr<TavImageHelper> helper, std::weak_ptr<TavHandleDelegate> delegate);

    std::weak_ptr<TavTool> m_tool;
    std::shared_ptr<TavImageHelper> m_helper;
    std::weak_ptr<TavHandleDelegate> m_delegate;
};
