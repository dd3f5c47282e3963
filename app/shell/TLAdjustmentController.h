#pragma once
// The window of a running adjustment, of an adjustment layer or applied to the active layer's
// pixels: it holds the hosting tool and ends the image's session when the user applies, cancels
// or closes it (Cancel puts the values from before back). The application controller closes it
// once the image ends the session in any other way (another tool taken, the layer removed).
// The adjustments' own rows come with their window classes; until then every adjustment window
// name resolves to this form of Apply and Cancel. Main thread only.

#include <QDialog>
#include <QStringList>

#include <memory>

class TavImage3;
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
    void applyClicked();
    void cancelClicked();
    // Escape cancels.
    void reject() override;

protected:
    // Closing the window cancels the adjustment.
    void closeEvent(QCloseEvent* event) override;

private:
    static std::shared_ptr<TavImage3> adjustingImage();

    std::shared_ptr<TavTool> m_tool;
};
