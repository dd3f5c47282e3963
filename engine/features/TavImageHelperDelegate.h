#pragma once
// The receiver of a handle's drag, forwarded by the tool that hosts the handle.

#include <memory>

class TavImageHelper;

class TavImageHelperDelegate {
public:
    virtual ~TavImageHelperDelegate() = default;
    virtual void beginHelper(const std::shared_ptr<TavImageHelper>& helper) = 0;
    virtual void moveHelper(const std::shared_ptr<TavImageHelper>& helper) = 0;
    virtual void endHelper(const std::shared_ptr<TavImageHelper>& helper) = 0;
};
