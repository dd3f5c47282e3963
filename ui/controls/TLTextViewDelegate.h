#pragma once
// The host of the in-canvas text editor (TLTextView): told of every change of the text and of the
// selection, and of Escape. Every operation is optional; the base does nothing.

#include "engine/text/TavAttributedString.h"
#include "engine/text/TavTextRange.h"

class TLTextViewDelegate {
public:
    virtual ~TLTextViewDelegate() = default;

    // After every change of the text the user made, with the whole text after it.
    virtual void textDidChange(const TavAttributedString&) {}
    // After every change of the selection (the caret is an empty range).
    virtual void textSelectionDidChange(TavTextRange) {}
    // Escape was pressed in the editor.
    virtual void textEditCancel() {}
};
