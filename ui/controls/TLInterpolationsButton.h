#pragma once
// The pop-up of the interpolations, listing the preset manager's option list; a choice goes to its delegate.

#include "ui/controls/TLBasicPresetPopUpButton.h"

class InterpolationsButtonDelegate {
public:
    virtual ~InterpolationsButtonDelegate() = default;
    virtual void didSelectInterpolationItem(const std::shared_ptr<TavPresetItem>& item) = 0;
};

class TLInterpolationsButton final : public TLBasicPresetPopUpButton {
public:
    explicit TLInterpolationsButton(QWidget* parent = nullptr);

    // Not owned; the delegate outlives the button or is cleared first.
    void setDelegate(InterpolationsButtonDelegate* delegate) { m_delegate = delegate; }
    InterpolationsButtonDelegate* delegate() const { return m_delegate; }

    std::shared_ptr<TavPresetContainer> presetContainer() override;
    void didSelectItem(const std::shared_ptr<TavPresetItem>& item) override;

private:
    InterpolationsButtonDelegate* m_delegate = nullptr;
};
