#pragma once
// The owner of a preset viewer: told which preset the user clicked.

#include <memory>

class TavPresetItem;

class TLGenericPresetViewerDelegate {
public:
    virtual ~TLGenericPresetViewerDelegate() = default;
    virtual void didTapPresetItem(const std::shared_ptr<TavPresetItem>& item) = 0;
};
