#pragma once
// The button of a slot holding any other preset item (a pattern, gradient, image or colour): it
// shows the item's thumbnail at the button's size, or the two-line title "Pick\nItem" when the
// slot is empty, and a click opens the preset picker on the library that slot names. A picked
// preset is stored in the slot as a copy; Cancel, closing the picker or OK without a pick change
// nothing. The picture follows a replacement of the slot's object ("change" 1 with the slot's
// name as key).

#include "ui/controls/TLPropertyObjectButton.h"
#include "util/TavBitmapImage.h"

class TavPresetItem;

class TLGenericPresetButton : public TLPropertyObjectButton {
public:
    static inline const QString kPickTitle = QStringLiteral("Pick\nItem");

    explicit TLGenericPresetButton(QWidget* parent = nullptr);

    void updateButton();
    void updateButtonFromItem(const std::shared_ptr<TavPresetItem>& item);
    // The picture shown now; null with the title.
    const TavBitmapImage& shownImage() const { return m_image; }
    void buttonClicked();

    void updateTitle() override { updateButton(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TavBitmapImage m_image;
};
