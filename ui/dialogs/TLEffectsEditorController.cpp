/*
 * Builds a dialog with one row per effect and binds its controls to the effects of the current
 * merger. loadInterface creates the rows and the parameter views, which wait in a hidden store.
 * configure binds the switches and the fill opacity, and showEffect leads to binding one parameter
 * view and moving it into the content pane. A row click, a freshly enabled effect and configure
 * itself all go through showEffect. Rows, views and effects are tied together by the Effect index,
 * so kEffectRows must keep the order of the enumeration.
 */
#include "ui/dialogs/TLEffectsEditorController.h"

#include "engine/layers/TavEffect.h"
#include "engine/layers/TavEffectValueItems.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLClickableCheckBoxBox.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLPatternButton.h"
#include "ui/dialogs/TLBoundControls.h"
#include "util/TavColorAdditions.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kClassName = QStringLiteral("TLEffectsEditorController");
const QString kEnabledKey = QStringLiteral("enabled");
const QString kOpacityKey = QStringLiteral("opacity");

using Effect = TLEffectsEditorController::Effect;

// One row of the window: the effect's key in the layer's stack and the caption of its row.
struct EffectRow {
    const char* key;
    const char* title;
};
// In the order of the Effect enumeration.
constexpr std::array<EffectRow, TLEffectsEditorController::kEffectCount> kEffectRows{{
    {"bevelEmboss", "Bevel & Emboss"},
    {"stroke", "Stroke"},
    {"innerShadow", "Inner Shadow"},
    {"innerGlow", "Inner Glow"},
    {"outerGlow", "Outer Glow"},
    {"colorOverlay", "Color Overlay"},
    {"gradientOverlay", "Gradient Overlay"},
    {"patternOverlay", "Pattern Overlay"},
    {"dropShadow", "Drop Shadow"},
}};
// The order in which the first enabled effect is looked for.
constexpr std::array<Effect, TLEffectsEditorController::kEffectCount> kFirstEnabledOrder{
    Effect::BevelEmboss, Effect::Stroke,         Effect::InnerShadow,    Effect::InnerGlow,       Effect::OuterGlow,
    Effect::ColorOverlay, Effect::DropShadow,    Effect::PatternOverlay, Effect::GradientOverlay,
};

constexpr auto allEffects()
{
    std::array<Effect, TLEffectsEditorController::kEffectCount> effects{};
    // The cast works because the enumerators run from 0 without gaps: index 0 is BevelEmboss and
    // index 8 is DropShadow.
    for (size_t i = 0; i < effects.size(); ++i) effects[i] = Effect(i);
    return effects;
}

// The items an effect kind paints with, each on the value button of its kind named after its slot,
// which the binding of object slots reaches. Kinds show only the items they use.
void addItemButtons(const TavEffect& kind, QFormLayout& rows, QWidget* view)
{
    using Slot = TavEffect::Slot;
    // The window runs modally, so each button opens a modal editor of its own beside it.
    const auto add = [&](TLModalEditorButton* button, Slot slot, const char* title) {
        button->setPropertyName(TavEffectValueItems::slotName(slot));
        button->setModalEditor(true);
        rows.addRow(QString::fromUtf8(title), button);
    };
    if (kind.needsColor()) add(new TLColorButton(view), Slot::Color, "Color");
    if (kind.needsColor2()) add(new TLColorButton(view), Slot::Color2, "Shadows Color");
    if (kind.needsGradient()) add(new TLGradientButton(view), Slot::Gradient, "Gradient");
    if (kind.needsPattern()) add(new TLPatternButton(view), Slot::Pattern, "Pattern");
}

// The parameter view of an effect kind: one row per parameter of the kind (its switch is the
// row's check box), each control named after the parameter so that binding the view to an effect
// of the kind reaches them all.
QWidget* makeParameterView(const QString& effectKey, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(effectKey);
    auto* rows = new QFormLayout(view);
    const TavEffectClass* effectClass = TavEffects::effectClassForKey(effectKey);
    // An unknown key still yields an empty view, so m_views holds no null pointer for the code
    // that walks it.
    if (!effectClass) return view;
    // The sample only tells which parameters and items the kind has. The layer's own effect is
    // bound later, in showEffectViewEffectBox.
    const auto sample = effectClass->create();
    const auto& properties = *sample->properties();
    for (const QString& key : properties.allKeys()) {
        if (key == kEnabledKey) continue;
        const auto property = properties.propertyForKey(key);
        rows->addRow(property->title(), boundcontrol::makeControlForProperty(key, *property, view));
    }
    addItemButtons(*sample, *rows, view);
    return view;
}

}  // namespace

TLEffectsEditorController::TLEffectsEditorController() : TLWindowController(kClassName) {}

TLEffectsEditorController::~TLEffectsEditorController()
{
    // The callback captures this, so the registration has to end before the controller's members
    // go.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_effectChangeObserver));
    // The window outlives this part of the controller: hiding it on its way out must not cancel.
    if (isWindowLoaded()) QObject::disconnect(dialog(), &QDialog::rejected, nullptr, nullptr);
}

// The static cast relies on loadInterface creating a QDialog as the window.
QDialog* TLEffectsEditorController::dialog() { return static_cast<QDialog*>(window()); }

void TLEffectsEditorController::setMerger(const std::shared_ptr<TavMerger>& merger)
{
    m_merger = merger;
    // Before loading, the merger is only stored and awakeFromNib binds it. Afterwards the controls
    // exist and must be bound to the new layer here.
    if (m_loaded) configure();
}

// ---- Loading -----------------------------------------------------------------------------------

std::unique_ptr<QWidget> TLEffectsEditorController::loadInterface()
{
    auto window = std::make_unique<QDialog>();
    window->setWindowTitle(QStringLiteral("Layer Effects"));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, color::qColor(color::tavloraDarkerGrayColor()));
    palette.setColor(QPalette::WindowText, color::qColor(color::tavloraLightGrayColor()));
    window->setPalette(palette);

    auto* outer = new QVBoxLayout(window.get());
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    m_masterView = new QWidget(window.get());
    m_masterView->setFixedWidth(260);
    auto* master = new QVBoxLayout(m_masterView);
    master->setContentsMargins(0, 0, 0, 0);
    master->setSpacing(1);
    // Parameter views that are not picked are children of this hidden widget, which keeps them off
    // the screen while they stay alive for the next pick.
    m_viewStore = new QWidget(window.get());
    m_viewStore->hide();
    for (const Effect effect : allEffects()) {
        const EffectRow& row = kEffectRows[index(effect)];
        auto* effectBox = new TLClickableCheckBoxBox(QRect(0, 0, m_masterView->width(), int(TLClickableCheckBoxBox::kBoxHeight)), m_masterView);
        effectBox->setObjectName(QString::fromUtf8(row.key));
        effectBox->setLabelString(QString::fromUtf8(row.title));
        effectBox->setPropertyName(kEnabledKey);
        master->addWidget(effectBox);
        m_boxes[index(effect)] = effectBox;
        m_views[index(effect)] = makeParameterView(QString::fromUtf8(row.key), m_viewStore);
    }
    master->addSpacing(12);
    m_fillView = new QWidget(m_masterView);
    auto* fill = new QHBoxLayout(m_fillView);
    fill->setContentsMargins(10, 0, 10, 0);
    fill->addWidget(new QLabel(QStringLiteral("Fill Opacity"), m_fillView));
    m_fillSlider = new TLBoundSlider(m_fillView);
    m_fillTextField = new TLBoundNumberField(m_fillView);
    // Both controls carry the same name, so the single configureView call on m_fillView in
    // configure ties slider and field to one opacity value.
    m_fillSlider->setPropertyName(kOpacityKey);
    m_fillTextField->setPropertyName(kOpacityKey);
    fill->addWidget(m_fillSlider, 1);
    fill->addWidget(m_fillTextField);
    master->addWidget(m_fillView);
    master->addStretch(1);
    columns->addWidget(m_masterView);

    m_contentView = new QWidget(window.get());
    m_contentView->setMinimumWidth(380);
    m_contentLayout = new QVBoxLayout(m_contentView);
    // Keeps a parameter view shorter than the pane at its top instead of centring it.
    m_contentLayout->setAlignment(Qt::AlignTop);
    columns->addWidget(m_contentView, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), window.get());
    m_okButton = new QPushButton(QStringLiteral("OK"), window.get());
    m_okButton->setDefault(true);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    outer->addLayout(buttons);

    // The window is the context object of these connections, so Qt drops them when the window is
    // destroyed.
    QObject::connect(m_okButton, &QPushButton::clicked, window.get(), [this] { okAction(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, window.get(), [this] { cancelAction(); });
    // Escape and closing the window cancel.
    QObject::connect(window.get(), &QDialog::rejected, window.get(), [this] { cancelAction(); });
    window->resize(680, 440);
    return window;
}

void TLEffectsEditorController::awakeFromNib()
{
    // Binds a merger that was set before the window loaded. m_loaded is raised afterwards, and
    // from then on setMerger calls configure itself.
    configure();
    m_loaded = true;
}

void TLEffectsEditorController::windowDidLoad()
{
    TLWindowController::windowDidLoad();
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_effectChangeObserver), [this](const TavNotification& notification) { presetItemChanged(notification); },
        QStringLiteral("TavPresetItemDidChange"));
    restoreSavedWindowPosition();
}

// ---- Binding -----------------------------------------------------------------------------------

void TLEffectsEditorController::configure()
{
    // Returns before any row is touched, so without a layer the rows get no delegate from this
    // call and existing bindings stay as they are.
    if (!m_merger || !m_merger->effects()) return;
    for (const Effect effect : allEffects()) {
        TLClickableCheckBoxBox* effectBox = box(effect);
        effectBox->setDelegate(this);
        // Relies on the stack holding an effect under each of the nine keys.
        effectBox->configureFromProperty(effectOf(effect)->properties()->propertyForKey(kEnabledKey));
    }
    m_merger->effects()->fillEffect()->properties()->configureView(m_fillView);
    showFirstEnabledEffect();
}

std::shared_ptr<TavEffect> TLEffectsEditorController::effectOf(Effect effect) const
{
    return m_merger && m_merger->effects() ? m_merger->effects()->effectForKey(QString::fromUtf8(kEffectRows[index(effect)].key)) : nullptr;
}

std::optional<TLEffectsEditorController::Effect> TLEffectsEditorController::effectMatching(const std::shared_ptr<TavEffect>& effect) const
{
    // effectOf can return null as well, so without this test a null argument would compare equal
    // to the first missing effect and count as a match.
    if (!effect) return std::nullopt;
    for (const Effect candidate : allEffects())
        if (effectOf(candidate) == effect) return candidate;
    return std::nullopt;
}

// ---- Picking -----------------------------------------------------------------------------------

void TLEffectsEditorController::showFirstEnabledEffect()
{
    // The search order differs from the row order near the end: with Pattern Overlay and Drop
    // Shadow both enabled, Drop Shadow is picked although its row comes last. If none is enabled,
    // nothing is picked.
    for (const Effect effect : kFirstEnabledOrder) {
        const auto candidate = effectOf(effect);
        if (candidate && candidate->properties()->boolForKey(kEnabledKey)) return showEffect(candidate);
    }
}

void TLEffectsEditorController::showEffect(const std::shared_ptr<TavEffect>& effect)
{
    // An effect that does not belong to the current merger is ignored, so callers may pass null or
    // a foreign one.
    if (const auto matching = effectMatching(effect)) showEffectViewEffectBox(effectView(*matching), effect, box(*matching));
}

void TLEffectsEditorController::showEffectViewEffectBox(QWidget* view, const std::shared_ptr<TavEffect>& effect, TLClickableCheckBoxBox* effectBox)
{
    // Clears the former selection and sends the former view back to the store first, so that one
    // row and one view at most are active. Picking the effect already shown takes its view out and
    // puts it back.
    hideAllEffectViews();
    effectBox->setSelected(true);
    const auto& properties = effect->properties();
    // Parameters, object slots and actions are bound in separate passes, all before the view
    // appears, so its controls already belong to this effect when the user sees them.
    properties->configureView(view);
    properties->configureObjectView(view);
    properties->configureActionView(view);
    view->setParent(m_contentView);
    m_contentLayout->addWidget(view);
    // Qt hides a widget when its parent changes, so the move into the content pane needs an
    // explicit show.
    view->show();
}

void TLEffectsEditorController::hideAllEffectViews()
{
    for (TLClickableCheckBoxBox* effectBox : m_boxes) effectBox->setSelected(false);
    for (QWidget* view : m_views) {
        // Views already in the store are skipped, which makes repeated calls harmless.
        if (view->parentWidget() != m_contentView) continue;
        m_contentLayout->removeWidget(view);
        view->hide();
        view->setParent(m_viewStore);
    }
}

// Picks the effect without switching it on, so the parameters of a disabled effect can be viewed
// too. A box that is not one of the nine does nothing.
void TLEffectsEditorController::boxClicked(TLClickableCheckBoxBox* clicked)
{
    for (const Effect effect : allEffects())
        if (box(effect) == clicked) return showEffect(effectOf(effect));
}

void TLEffectsEditorController::presetItemChanged(const TavNotification& notification)
{
    const QVariantMap object = notification.objectDictionary();
    // The notification covers other properties too, and reacting to those would rebind the view
    // while the user is editing a parameter.
    if (object.value(QStringLiteral("key")).toString() != kEnabledKey) return;
    const auto effect = object.value(QStringLiteral("presetItem")).value<std::shared_ptr<TavEffect>>();
    // The value is null if the item is not stored as a TavEffect pointer. effectMatching rejects
    // null, and its place on the left of the && keeps the dereference from being reached.
    if (effectMatching(effect) && effect->properties()->boolForKey(kEnabledKey)) showEffect(effect);
}

// ---- Closing -----------------------------------------------------------------------------------

void TLEffectsEditorController::okAction() { stopModalWithCode(1); }

void TLEffectsEditorController::cancelAction() { stopModalWithCode(0); }

void TLEffectsEditorController::stopModalWithCode(int code)
{
    // QDialog::done(0) emits rejected, which calls cancelAction and comes back here. The flag is
    // therefore set before done, and the nested call returns at once. It also makes the first code
    // final: after OK has ended the run with 1, a later cancel has no effect.
    if (m_runStopped) return;
    m_runStopped = true;
    dialog()->done(code);
    saveWindowPosition();
}
