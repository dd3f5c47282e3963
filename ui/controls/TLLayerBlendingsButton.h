#pragma once
// The pop-up of the blend modes, listing the preset manager's option list; a choice goes to its delegate.

#include "ui/controls/TLBasicPresetPopUpButton.h"

class BlendingsButtonDelegate {
public:
    virtual ~BlendingsButtonDelegate() = default;
    virtual void didSelectBlendingItem(const std::shared_ptr<TavPresetItem>& item) = 0;
};

class TLLayerBlendingsButton final : public TLBasicPresetPopUpButton {
public:
    explicit TLLayerBlendingsButton(QWidget* parent = nullptr);

    // Not owned; the delegate outlives the button or is cleared first.
    void setDelegate(BlendingsButtonDelegate* delegate) { m_delegate = delegate; }
    BlendingsButtonDelegate* delegate() const { return m_delegate; }

    std::shared_ptr<TavPresetContainer> presetContainer() override;
    void didSelectItem(const std::shared_ptr<TavPresetItem>& item) override;

private:
    BlendingsButtonDelegate* m_delegate = nullptr;
};
