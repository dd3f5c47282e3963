#pragma once
// The content of the animation window's settings popover: frames per second, autoreverse, onion
// skin on or off, and the onion skin's opacity and number of frames, bound by name to the
// settings feature's properties. The two onion-skin steppers are enabled exactly while the onion
// skin is on.

#include <QWidget>

#include <memory>

class TavProperties;
class TavProperty;
class TLTextFieldStepperBox;

class TLAnimationOptionsViewController : public QWidget {
public:
    explicit TLAnimationOptionsViewController(QWidget* parent = nullptr);
    ~TLAnimationOptionsViewController() override;

    // Keeps the properties and binds every control to them by name.
    void configureWithProperties(const std::shared_ptr<TavProperties>& properties);
    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }
    TLTextFieldStepperBox* onionSkinFramesStepperBox() const { return m_onionSkinFramesStepperBox; }
    TLTextFieldStepperBox* onionSkinOpacityStepperBox() const { return m_onionSkinOpacityStepperBox; }

private:
    void propertyValueChanged(const TavProperty& property);
    void updateOnionSkinSteppers();

    std::shared_ptr<TavProperties> m_properties;
    TLTextFieldStepperBox* m_onionSkinFramesStepperBox = nullptr;
    TLTextFieldStepperBox* m_onionSkinOpacityStepperBox = nullptr;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
