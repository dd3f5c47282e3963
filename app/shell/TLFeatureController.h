#pragma once
// The base of the window of a document feature (the grid, guides and perspective-grid settings,
// the colour-profile choices, the selection changes): it holds the running feature and ends the
// image's feature session when the user applies, cancels or closes it. A window run modally
// also ends its modal run then, with Accepted for apply and Rejected otherwise; a window that is
// not run modally is closed by the application controller once the image has ended the feature.
// The feature windows' own rows come with their classes, in the main view above Cancel and the
// confirm button; the controls there that name a property of the feature are bound to it.
// Main thread only.

#include <QDialog>

#include <memory>

class QPushButton;
class TavImageFeature;

class TLFeatureController : public QDialog {
public:
    explicit TLFeatureController(QWidget* parent = nullptr);
    ~TLFeatureController() override;

    const std::shared_ptr<TavImageFeature>& featurable() const { return m_featurable; }
    // Binds the feature's properties to the main view's controls and titles the window and the
    // confirm button.
    void setFeaturable(std::shared_ptr<TavImageFeature> featurable);
    // Where a kind puts its rows.
    QWidget* mainView() const { return m_mainView; }
    QPushButton* doneButton() const { return m_doneButton; }
    // Whether the window runs modally. Not QDialog's modality: a modal feature window may be a
    // sheet of the main window, modal to it only.
    bool runsModally() const { return m_runsModally; }
    void setRunsModally(bool modal) { m_runsModally = modal; }

    // The feature processes its values, then the session ends.
    void applyClicked();
    // The feature puts its values back, then the session ends.
    void cancelClicked();
    // Escape cancels.
    void reject() override;

protected:
    // The confirm button's title; none gives "Done".
    virtual QString doneButtonTitle() const { return {}; }
    // The window's title once it holds its feature: the feature's name ("Feather"); a feature
    // without one leaves the application's name.
    QString windowTitleForFeature() const;
    // Closing the window cancels the feature.
    void closeEvent(QCloseEvent* event) override;

private:
    // Ends the image's session of this feature once, then the modal run with the result.
    void endFeatureWithResult(int result);

    std::shared_ptr<TavImageFeature> m_featurable;
    QWidget* m_mainView = nullptr;
    QPushButton* m_doneButton = nullptr;
    bool m_runsModally = false;
    bool m_ended = false;
};
