#pragma once
// The button of a gradient slot: it shows the slot's gradient as a thumbnail of its own size over
// the light checkerboard, and a click opens the gradient editor on it. A modal editor's button
// opens an editor of its own next to itself: OK keeps what the editor holds then, anything else
// puts back a copy of the gradient as it was, undoing every live edit of its stops. Other buttons
// open the application's shared editor, which edits the gradient live and tells the button as its
// delegate. An empty slot stays empty and the button shows no picture.
//
// The picture follows every change of any gradient or tool, and of a colour item that one of the
// bound gradient's colour stops holds; which key changed is not looked at.

#include "platform/TavGeometry.h"
#include "ui/controls/TLGradientEditorDelegate.h"
#include "ui/controls/TLModalEditorButton.h"
#include "util/TavBitmapImage.h"

class TavGradientPresetItem;

class TLGradientButton : public TLModalEditorButton, public TLGradientEditorDelegate {
public:
    explicit TLGradientButton(QWidget* parent = nullptr);

    // The slot's gradient; none while unbound or empty.
    std::shared_ptr<TavGradientPresetItem> gradientItem() const;
    void updateGradient();
    void updateGradientFromGradientItem(const std::shared_ptr<TavGradientPresetItem>& gradient);
    // The picture shown now; null for an empty slot.
    const TavBitmapImage& shownImage() const { return m_image; }
    void buttonClicked();

    void updateTitle() override { updateGradient(); }
    void presetItemChanged(const TavNotification& notification) override;

    void gradientObjectChanged(const std::shared_ptr<TavGradientPresetItem>& gradient) override;
    void gradientPropertyChanged(const std::shared_ptr<TavGradientPresetItem>& gradient) override;

protected:
    // The thumbnail over the checkerboard, inside a light rule; darker while pressed.
    void paintEvent(QPaintEvent* event) override;

private:
    TavBitmapImage m_image;
};
