#pragma once
// The modal window in which the user edits the effects of one layer: nine effects, each a row
// with a check box that switches it on or off and a parameter view shown when the effect is
// picked, and the layer's fill opacity. The controls edit the effects' properties directly
// through the binding by name; the window adds no logic of its own to the effects and no undo
// steps. OK ends the modal run with 1, Cancel (and Escape) with 0; the caller keeps or discards
// the edits. The window reopens where it was last closed.

#include "ui/controls/TLClickableCheckBoxBoxDelegate.h"
#include "ui/dialogs/TLWindowController.h"

#include <array>
#include <memory>
#include <optional>

class QDialog;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TavEffect;
class TavMerger;
class TavNotification;
class TLBoundNumberField;
class TLBoundSlider;

class TLEffectsEditorController : public TLWindowController, public TLClickableCheckBoxBoxDelegate {
public:
    // The nine effects with a row, in the order they are compared by identity.
    enum class Effect { BevelEmboss, Stroke, InnerShadow, InnerGlow, OuterGlow, ColorOverlay, GradientOverlay, PatternOverlay, DropShadow };
    static constexpr int kEffectCount = 9;

    TLEffectsEditorController();
    ~TLEffectsEditorController() override;

    const std::shared_ptr<TavMerger>& merger() const { return m_merger; }
    // Stores the layer and, once the window is loaded, binds the window to it again.
    void setMerger(const std::shared_ptr<TavMerger>& merger);
    bool loaded() const { return m_loaded; }
    QDialog* dialog();

    // Binds the rows, the fill opacity and picks the first enabled effect; nothing without a layer.
    void configure();
    // Picking an effect: its row selected and its view the only one in the content view.
    void showFirstEnabledEffect();
    void showEffect(const std::shared_ptr<TavEffect>& effect);
    void showEffectViewEffectBox(QWidget* view, const std::shared_ptr<TavEffect>& effect, TLClickableCheckBoxBox* box);
    void hideAllEffectViews();

    void boxClicked(TLClickableCheckBoxBox* box) override;
    // An effect switched on by its check box is shown; switching one off changes nothing.
    void presetItemChanged(const TavNotification& notification);

    void okAction();
    void cancelAction();

    // Outlets.
    QWidget* masterView() const { return m_masterView; }
    QWidget* contentView() const { return m_contentView; }
    TLClickableCheckBoxBox* box(Effect effect) const { return m_boxes[index(effect)]; }
    QWidget* effectView(Effect effect) const { return m_views[index(effect)]; }
    // The fill opacity: a slider in place of the drag label, and a number field with arrows in
    // place of the field and its stepper.
    TLBoundSlider* fillSlider() const { return m_fillSlider; }
    TLBoundNumberField* fillTextField() const { return m_fillTextField; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    std::unique_ptr<QWidget> loadInterface() override;
    void awakeFromNib() override;
    void windowDidLoad() override;

private:
    static constexpr size_t index(Effect effect) { return size_t(effect); }
    std::shared_ptr<TavEffect> effectOf(Effect effect) const;
    // Which of the merger's nine effects the object is; nothing for another object.
    std::optional<Effect> effectMatching(const std::shared_ptr<TavEffect>& effect) const;
    // Ends the modal run with the code, once, closes the window and remembers where it was.
    void stopModalWithCode(int code);

    std::shared_ptr<TavMerger> m_merger;
    bool m_loaded = false;
    bool m_runStopped = false;
    std::shared_ptr<int> m_effectChangeObserver = std::make_shared<int>(0);

    QWidget* m_masterView = nullptr;
    QWidget* m_contentView = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    // Holds the parameter views that are not shown.
    QWidget* m_viewStore = nullptr;
    std::array<TLClickableCheckBoxBox*, kEffectCount> m_boxes{};
    std::array<QWidget*, kEffectCount> m_views{};
    QWidget* m_fillView = nullptr;
    TLBoundSlider* m_fillSlider = nullptr;
    TLBoundNumberField* m_fillTextField = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
