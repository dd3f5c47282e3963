#pragma once
// A dialog window that stays where it is put and ignores the Tab key. When it stops being the
// active window the focused control loses its focus, so an edit in progress is committed.

#include <QDialog>

class TLNotCenteredPanel : public QDialog {
public:
    explicit TLNotCenteredPanel(QWidget* parent = nullptr) : QDialog(parent) {}

    // A request to centre the panel leaves it where it is.
    void center() {}
    // Ends any editing in the panel.
    void windowDidResignKey();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};
