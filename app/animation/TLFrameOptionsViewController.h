#pragma once
// The content of a frame's options popover: the frame's duration in ticks, its always-visible
// flag, and Remove and Duplicate, which act on the active image and then run the completion.
// A frame marked always visible lasts one tick: its duration goes back to 1 and its stepper is
// disabled while the mark stays.

#include <QWidget>

#include <functional>
#include <memory>

class TavMerger;
class TavProperty;
class TLButton;
class TLTextFieldStepperBox;

class TLFrameOptionsViewController : public QWidget {
public:
    explicit TLFrameOptionsViewController(QWidget* parent = nullptr);
    ~TLFrameOptionsViewController() override;

    // Keeps the layer weakly and binds every control to its properties by name.
    void configureWithMerger(const std::shared_ptr<TavMerger>& merger);
    std::shared_ptr<TavMerger> merger() const { return m_merger.lock(); }
    TLTextFieldStepperBox* frameDurationStepperBox() const { return m_frameDurationStepperBox; }
    TLButton* removeButton() const { return m_removeButton; }
    TLButton* duplicateButton() const { return m_duplicateButton; }
    void setActionCompletionBlock(std::function<void()> block) { m_actionCompletionBlock = std::move(block); }

    void didSelectRemoveAction();
    void didSelectDuplicateAction();

private:
    void propertyValueChanged(const TavProperty& property);
    void runCompletion();

    std::weak_ptr<TavMerger> m_merger;
    TLTextFieldStepperBox* m_frameDurationStepperBox = nullptr;
    TLButton* m_removeButton = nullptr;
    TLButton* m_duplicateButton = nullptr;
    std::function<void()> m_actionCompletionBlock;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
