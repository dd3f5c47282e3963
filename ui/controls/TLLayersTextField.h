#pragma once
// The name of a layer (or favourite) in its row, renamed in place. Until the list starts a rename
// (a double click) the field is read-only, takes no focus and lets presses through to the row.
// Editing shows a black background and selects the whole name 0.01 s after the field takes the
// focus. When editing ends the row shows through the field again, turns read-only, tells its
// text delegate, which reads the new name, and gives the focus back to its window. While it edits,
// the application's key monitor offers it the keys first, as for every themed field: Return and
// Escape end the rename, and the menus' shortcuts do not reach the document.

#include "ui/controls/TLSimpleTextField.h"

#include <memory>

class TavTimer;
class TLLayersTextFieldDelegate;

class TLLayersTextField : public TLSimpleTextField {
public:
    explicit TLLayersTextField(QWidget* parent = nullptr);
    ~TLLayersTextField() override;

    // Not owned; the delegate outlives the field or clears itself.
    void setTextDelegate(TLLayersTextFieldDelegate* delegate) { m_textDelegate = delegate; }
    TLLayersTextFieldDelegate* textDelegate() const { return m_textDelegate; }
    // The row is selected; the layer is the reference layer. The panel sets both for every row.
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }
    bool isYellow() const { return m_isYellow; }
    void setIsYellow(bool yellow) { m_isYellow = yellow; }
    // Whether editing is allowed (the opposite of the flag for both).
    void disable(bool flag);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void commonInit();
    void setBackground(const QColor& color);
    void endEditing();

    TLLayersTextFieldDelegate* m_textDelegate = nullptr;
    bool m_isSelected = false;
    bool m_isYellow = false;
    bool m_editing = false;
    std::unique_ptr<TavTimer> m_selectAllTimer;
};
