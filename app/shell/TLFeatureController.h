#pragma once
// The base of the window of a document feature (the grid, guides and perspective-grid settings,
// the colour-profile choices, the selection changes): the kind's rows above a strip with "R",
// "Cancel" (Escape) and the done button (Return), and the feature's properties bound to the rows
// by key. Reset, Apply, Cancel, closing the window and taking another tool become the feature's
// reset, process and cancel and the end of the image's feature session. A window run modally
// stops its modal run once, whatever ends it; a window that is not run modally is closed by the
// application controller once the image has ended the feature. Main thread only.

#include <QDialog>
#include <QVBoxLayout>

#include <memory>

class TLButton;
class TLDialogStrip;
class TavImageFeature;

class TLFeatureController : public QDialog {
public:
    explicit TLFeatureController(QWidget* parent = nullptr);
    ~TLFeatureController() override;

    const std::shared_ptr<TavImageFeature>& featurable() const { return m_featurable; }
    // Binds the feature's properties, object slots and actions to the main view's controls and
    // titles the window and the done button.
    void setFeaturable(std::shared_ptr<TavImageFeature> featurable);
    // The dialog's whole content: the rows and the strip.
    QWidget* mainView() const { return m_mainView; }
    // Where a kind puts its rows.
    QWidget* rowsView() const { return m_rowsView; }
    TLDialogStrip* strip() const { return m_strip; }
    TLButton* resetButton() const { return m_resetButton; }
    TLButton* cancelButton() const { return m_cancelButton; }
    TLButton* doneButton() const { return m_doneButton; }
    // Whether the window runs modally. Not QDialog's modality: a modal feature window may be a
    // sheet of the main window, modal to it only.
    bool runsModally() const { return m_runsModally; }
    void setRunsModally(bool modal) { m_runsModally = modal; }

    // The kinds add their own steps around the base's (the buttons and keys reach the kind's).
    virtual void resetClicked();
    // The feature processes its values, then the session ends.
    virtual void applyClicked();
    // The feature puts its values back, then the session ends.
    virtual void cancelClicked();
    // Stops the modal run with the code, once; nothing for a window not run modally.
    void closeModalWithCode(int code);
    // Escape cancels.
    void reject() override;
    // The frame under the class's name; the next window of the class is placed by its creator.
    void saveWindowPosition();

protected:
    // Once the feature's properties are bound: a kind's own set-up that needs them.
    virtual void windowDidLoad() {}
    // Ends the edit of the field being typed into, which commits its text.
    void clearFirstResponder();
    // A row of the kind, the next below the others, showing the property or object slot named.
    template <class Box>
    Box* addRow(const QString& name, const QString& label)
    {
        auto* box = new Box(QRect(0, 0, kRowWidth, int(Box::kBoxHeight)), rowsView());
        box->setPropertyName(name);
        if (!label.isEmpty()) box->setLabelString(label);
        rowsLayout()->addWidget(box);
        return box;
    }
    QVBoxLayout* rowsLayout();
    static constexpr int kRowWidth = 300;
    // A text of the menus' string table.
    static QString menuText(const char* text);
    // The done button's title; none gives "Done".
    virtual QString doneButtonTitle() const { return {}; }
    // The window's title once it holds its feature: the name of the settings it edits ("Grid
    // Settings"), else the feature's name ("Feather"); a feature without one leaves the
    // application's name. Kinds whose features have neither name their own.
    virtual QString windowTitleForFeature() const;
    // Return and Enter press the done button, also from a field.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The close box: a window not run modally cancels the feature first.
    void closeEvent(QCloseEvent* event) override;

private:
    // Another tool was taken: a window not run modally abandons the feature.
    void activeToolDidChange();
    static bool imageIsFeaturing();
    void endImageFeature() const;
    void focusFirstTextField();

    std::shared_ptr<TavImageFeature> m_featurable;
    QWidget* m_mainView = nullptr;
    QWidget* m_rowsView = nullptr;
    TLDialogStrip* m_strip = nullptr;
    TLButton* m_resetButton = nullptr;
    TLButton* m_cancelButton = nullptr;
    TLButton* m_doneButton = nullptr;
    bool m_runsModally = false;
    bool m_modalClosed = false;
    bool m_processing = false;
    bool m_shownOnce = false;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
