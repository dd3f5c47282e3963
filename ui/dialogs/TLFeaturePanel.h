#pragma once
// The window of the feature dialogs: a dialog that ignores the Tab key. Without focus moving, a
// Tab pressed in a field does nothing, and one that reaches the panel itself is dropped.

#include <QDialog>

class TLFeaturePanel : public QDialog {
public:
    explicit TLFeaturePanel(QWidget* parent = nullptr) : QDialog(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};
