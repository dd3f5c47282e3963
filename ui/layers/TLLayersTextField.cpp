/*
 * Ends a rename once, although QLineEdit can emit editingFinished on Return and again when the
 * focus leaves.
 */
#include "ui/layers/TLLayersTextField.h"

#include "ui/layers/TLLayersTextFieldDelegate.h"

TLLayersTextField::TLLayersTextField(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, &TLLayersTextField::endEditing);
}

void TLLayersTextField::endEditing()
{
    // The field turns read-only before the delegate is called, so a repeated signal stops here.
    if (isReadOnly()) return;
    setPalette(QPalette());
    setReadOnly(true);
    if (m_textDelegate) m_textDelegate->textDidEndEditing(this);
}
