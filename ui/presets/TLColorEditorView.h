#pragma once
// A plain panel on the darker grey whose named controls edit a colour item's properties: setting
// the colour binds every control whose name the colour's property set knows. The RGB and HSV
// panels of the colour editor are its two kinds.

#include <QWidget>

#include <memory>

class TavColorPresetItem;

class TLColorEditorView : public QWidget {
public:
    explicit TLColorEditorView(QWidget* parent = nullptr);

    const std::shared_ptr<TavColorPresetItem>& editedColor() const { return m_editedColor; }
    void setEditedColor(const std::shared_ptr<TavColorPresetItem>& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<TavColorPresetItem> m_editedColor;
};

class TLRGBColorEditorView : public TLColorEditorView {
public:
    using TLColorEditorView::TLColorEditorView;
};

class TLHSVColorEditorView : public TLColorEditorView {
public:
    using TLColorEditorView::TLColorEditorView;
};
