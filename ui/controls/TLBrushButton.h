#pragma once
// The button of a brush slot: it shows the thumbnail of the slot's brush (its main tip's) at the
// button's size, putting the default brush into an empty slot, and follows every change of a
// brush, a tip or a tool. A click opens the application's brush editor on the slot's brush
// object itself, so the editor's edits are live in that brush; the button is the editor's
// delegate and stores the brush the user picks there into its slot.

#include "ui/controls/TLBrushEditorDelegate.h"
#include "ui/controls/TLPropertyObjectButton.h"
#include "util/TavBitmapImage.h"

class TLBrushButton : public TLPropertyObjectButton, public TLBrushEditorDelegate {
public:
    explicit TLBrushButton(QWidget* parent = nullptr);

    // The slot's brush; none while unbound or empty.
    std::shared_ptr<TavBrushPresetItem> brushItem() const;
    void updateBrush();
    void updateBrushFromBrushItem(TavBrushPresetItem& brush);
    // The thumbnail shown; null before the first update.
    const TavBitmapImage& shownThumbnail() const { return m_thumbnail; }
    void buttonClicked();

    void updateTitle() override { updateBrush(); }
    void presetItemChanged(const TavNotification& notification) override;

    void brushObjectChanged(const std::shared_ptr<TavBrushPresetItem>& brush) override;
    void brushPropertyChanged(const std::shared_ptr<TavBrushPresetItem>& brush) override;

private:
    TavBitmapImage m_thumbnail;
};
