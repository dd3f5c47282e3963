#pragma once
// The button of a colour slot: it shows the slot's colour as the active document would (a 20 x 20
// swatch), creating a black colour in an empty slot, and a click opens the colour editor on it.
// A modal editor's button opens an editor of its own next to itself: OK keeps what the editor
// holds then, anything else puts back a copy of the colour as it was, undoing every live edit.
// Other buttons open the application's shared editor, which edits the colour live and tells the
// button as its delegate. The swatch follows edits of the bound colour, and every replacement of
// a named colour object ("color", "color2", and names holding "colorItem", "ColorItem", the grid,
// perspective-grid and guide colours), whichever item posted it.

#include "ui/controls/TLColorEditorDelegate.h"
#include "ui/controls/TLModalEditorButton.h"

class TavColorPresetItem;

class TLColorButton : public TLModalEditorButton, public TLColorEditorDelegate {
public:
    static constexpr int kSwatchSize = 20;

    explicit TLColorButton(QWidget* parent = nullptr);

    // The slot's colour; none while unbound or empty.
    std::shared_ptr<TavColorPresetItem> colorItem() const;
    void updateColor();
    // The swatch takes the colour as the active document shows it.
    void updateColorFromColorItem(const TavColorPresetItem& color);
    // The colour the swatch shows now; invalid before the first.
    const QColor& shownColor() const { return m_shownColor; }
    void buttonClicked();

    void updateTitle() override { updateColor(); }
    void presetItemChanged(const TavNotification& notification) override;
    // Whether a replaced object's key names a colour a button may show.
    static bool isColorObjectKey(const QString& key);

    void colorObjectChanged(const std::shared_ptr<TavColorPresetItem>& color) override;
    void colorPropertyChanged(const std::shared_ptr<TavColorPresetItem>& color) override;

protected:
    // The swatch alone, centred, inside a light rule; darker while pressed.
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_shownColor;
};
