#pragma once
// The progress window: a title ("Tavlora" when none is given), a description, a bar and an optional
// Cancel button. The bar runs from 0 to 1 following "TLProgressUpdate" (its object the fraction
// done) once animating; each time the progress reaches a new tenth, the engine's pending GL work is
// finished so that what the operation drew shows up. With the indeterminate indicator (a spinner)
// instead, updates change nothing. Without a cancel block the Cancel row goes and the window is 26
// points lower. Shown as a sheet of the main window; main thread only.

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TavNotification;
class TLSpinningProgressIndicator;

class TLProgressController : public QDialog {
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 118;
    static constexpr int kCancelRowHeight = 26;

    explicit TLProgressController(QWidget* parent = nullptr);
    ~TLProgressController() override;

    // A null title shows "Tavlora".
    void setProgressTitle(const QString& title);
    // A null description leaves the shown one.
    void setProgressDescription(const QString& description);
    // Shows the spinner in place of the bar.
    void useIndeterminateIndicator();
    // Called by the Cancel button; none hides the button and makes the window lower.
    void setCancelBlock(std::function<void()> block);
    void hideCancelButton();
    // The Cancel button's action: runs the kept block.
    void cancelClicked();
    // Animates the visible indicator and follows "TLProgressUpdate" from any sender.
    void startAnimating();
    void progressAction(const TavNotification& notification);
    QDialog* window() { return this; }

    QString progressTitle() const;
    QString progressDescription() const;
    bool isIndeterminate() const;
    // The fraction the bar shows (0 for an indeterminate bar).
    double fraction() const;
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* indicator() const { return m_bar; }
    TLSpinningProgressIndicator* indeterminateIndicator() const { return m_spinner; }

private:
    void updateHeight();

    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QProgressBar* m_bar = nullptr;
    TLSpinningProgressIndicator* m_spinner = nullptr;
    QPushButton* m_cancel = nullptr;
    std::function<void()> m_cancelBlock;
    // Percent done at the last update, to notice a new tenth.
    int m_previousPercentage = 0;
    bool m_observing = false;
};
