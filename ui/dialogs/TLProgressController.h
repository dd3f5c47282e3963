#pragma once
// The least progress window: a title ("Tavlora" when none is given), a description, a bar and an
// optional Cancel button. The bar is indeterminate, or runs from 0 to 1 following "TLProgressUpdate"
// (its object the fraction done) once animating. Without a cancel block the Cancel row goes and
// the window is 26 points lower. Shown as a sheet of the main window; main thread only.

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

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
    void useIndeterminateIndicator();
    // Called by the Cancel button; none hides the button and makes the window lower.
    void setCancelBlock(std::function<void()> block);
    void startAnimating();
    QDialog* window() { return this; }

    QString progressTitle() const;
    QString progressDescription() const;
    bool isIndeterminate() const;
    // The fraction the bar shows (0 for an indeterminate bar).
    double fraction() const;
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void updateHeight();

    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    std::function<void()> m_cancelBlock;
    // The observation of the progress updates lasts as long as this token.
    std::shared_ptr<int> m_observerToken;
};
