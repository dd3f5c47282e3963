#pragma once
// The window of a running adjustment, of an adjustment layer or applied to the active layer's
// pixels: one row per parameter of the adjustment, bound to it by key (a slider with a number
// field, a check box for a switch, a pop-up for an option list), and the buttons Reset, Cancel and
// Apply. Where a panel-only pop-up chooses a tone range or a channel, only that group's rows show. It holds the hosting tool and ends the image's session when the user applies, cancels or
// closes it (Cancel puts the values from before back). The application controller closes it once
// the image ends the session in any other way (another tool taken, the layer removed).
// Every adjustment window name resolves to this form until the kinds get layouts of their own.
// Main thread only.

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

class QFormLayout;
class QPushButton;
class QVBoxLayout;
class TavAdjustment2;
class TavImage3;
class TavProperty;
class TavTool;

class TLAdjustmentController : public QDialog {
public:
    explicit TLAdjustmentController(QWidget* parent = nullptr);
    ~TLAdjustmentController() override;

    // The window classes that the adjustments name, each served by this form.
    static const QStringList& adjustmentControllerNames();

    const std::shared_ptr<TavTool>& tool() const { return m_tool; }
    // Takes the hosting tool; the window is titled with its adjustment's name ("Hue/Saturation").
    void setTool(std::shared_ptr<TavTool> tool);
    // The adjustment whose parameters the rows show; null when no adjustment session ran as
    // the window was made.
    const std::shared_ptr<TavAdjustment2>& adjustment() const { return m_adjustment; }
    QPushButton* resetButton() const { return m_resetButton; }
    // Puts the adjustment's parameters back to the kind's defaults.
    void resetClicked();
    void applyClicked();
    void cancelClicked();
    // Escape cancels.
    void reject() override;

protected:
    // Closing the window cancels the adjustment.
    void closeEvent(QCloseEvent* event) override;

private:
    static std::shared_ptr<TavImage3> adjustingImage();
    // The adjustment of the image's running session: the quick adjustment, else the edited layer.
    static std::shared_ptr<TavAdjustment2> editedAdjustment();
    void addParameterRows(QVBoxLayout& layout);
    // Shows the rows of every group and of the chosen one.
    void showChosenGroup();

    std::shared_ptr<TavTool> m_tool;
    std::shared_ptr<TavAdjustment2> m_adjustment;
    QPushButton* m_resetButton = nullptr;
    QFormLayout* m_rows = nullptr;
    // Per row, the choice it is shown under; 0 for always.
    QList<int> m_rowGroups;
    std::shared_ptr<TavProperty> m_groupChooser;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
