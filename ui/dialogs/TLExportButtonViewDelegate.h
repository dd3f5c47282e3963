#pragma once
// Told of a click on a format choice of an export dialog (TLExportButtonView).

class QPushButton;

class TLExportButtonViewDelegate {
public:
    virtual ~TLExportButtonViewDelegate() = default;
    // The choice's button; its tag (TLExportButtonView::tagOf) names the format.
    virtual void buttonClicked(QPushButton* button) { (void)button; }
};
