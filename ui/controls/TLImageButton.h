#pragma once
// The button of an image slot: it shows the thumbnail of the slot's image item at its own size (a
// pattern over the light checkerboard, a stamp image as a light-grey mark keeping its alpha) and
// shows nothing for an empty slot, which it leaves empty. A click opens an image editor on the
// slot's item. A modal editor's button opens an editor of its own next to itself (the pattern
// editor for a pattern button): OK keeps what the editor holds then, anything else puts back a
// copy of the item as it was. Other buttons, pattern or not, open the application's pattern
// editor, which tells the button of the item the user picks. The thumbnail follows every change
// of an image item or a tool, and any owner's announced replacement of the slot's item.

#include "ui/controls/TLImageEditorDelegate.h"
#include "ui/controls/TLModalEditorButton.h"
#include "util/TavBitmapImage.h"

class TavImagePresetItem;

class TLImageButton : public TLModalEditorButton, public TLImageEditorDelegate {
public:
    explicit TLImageButton(QWidget* parent = nullptr);

    // Handed to the image editor the button opens in modal mode.
    bool invert() const { return m_invert; }
    void setInvert(bool invert) { m_invert = invert; }

    // The slot's item; none while unbound or empty.
    std::shared_ptr<TavImagePresetItem> imageItem() const;
    void updateImage();
    void updateImageFromImageItem(const std::shared_ptr<TavImagePresetItem>& image);
    // The picture shown now; null for none.
    const TavBitmapImage& shownImage() const { return m_shownImage; }
    void buttonClicked();

    void updateTitle() override { updateImage(); }
    void presetItemChanged(const TavNotification& notification) override;
    void imageObjectChanged(const std::shared_ptr<TavImagePresetItem>& image) override;

protected:
    // Whether the editors opened are the pattern editor.
    virtual bool opensPatternEditor() const { return false; }
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_invert = false;
    TavBitmapImage m_shownImage;
};
