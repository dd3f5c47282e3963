#pragma once
// One format choice of an export dialog: a format button and a spinning busy indicator over a
// rounded background. Idle, the button shows on dark grey (white 0.35); busy, the indicator
// spins in its place on light grey (white 0.8) and clicks are ignored. A click on an idle choice
// reaches the delegate with the button, whose tag names the format.
//
// The button stands in for the themed button: its tag and its selected (highlighted) look are kept
// on it by tagOf / setButtonSelected. Main thread only.

#include <QWidget>

class QPushButton;
class TLExportButtonViewDelegate;
class TLSpinningProgressIndicator;

class TLExportButtonView : public QWidget {
public:
    static constexpr double kCornerRadius = 3;

    TLExportButtonView(const QString& title, int tag, QWidget* parent = nullptr);

    bool selected() const { return m_selected; }
    bool isProgress() const { return m_isProgress; }
    // Not owned: the dialog that owns the view.
    TLExportButtonViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TLExportButtonViewDelegate* delegate) { m_delegate = delegate; }
    QPushButton* button() const { return m_button; }
    TLSpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }

    // The button's action: ignored while busy, else handed to the delegate.
    void buttonAction(QPushButton* sender);
    // Busy: the indicator spins in the button's place over the light background; drawn at once.
    void showProgressIndicator();
    // Idle again: the button over the dark background; drawn at once.
    void hideProgressIndicator();

    static int tagOf(const QPushButton& button);
    // The highlighted look of the current choice.
    static void setButtonSelected(QPushButton& button, bool selected);
    static bool isButtonSelected(const QPushButton& button);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    bool m_isProgress = false;
    TLExportButtonViewDelegate* m_delegate = nullptr;
    QPushButton* m_button = nullptr;
    TLSpinningProgressIndicator* m_progressIndicator = nullptr;
};
