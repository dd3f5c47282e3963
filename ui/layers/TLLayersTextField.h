#pragma once
// The text field of an in-place rename. When editing ends it takes the control colour again,
// turns read-only and tells its text delegate, which reads the new name.

#include <QLineEdit>

class TLLayersTextFieldDelegate;

class TLLayersTextField : public QLineEdit {
public:
    explicit TLLayersTextField(QWidget* parent = nullptr);
    // Not owned; the delegate outlives the field or clears itself.
    void setTextDelegate(TLLayersTextFieldDelegate* delegate) { m_textDelegate = delegate; }
    TLLayersTextFieldDelegate* textDelegate() const { return m_textDelegate; }

private:
    void endEditing();

    TLLayersTextFieldDelegate* m_textDelegate = nullptr;
};
