#include "ui/dialogs/TLFilterController.h"

#include "engine/image/sessions/TavImageSessions.h"
#include "ui/dialogs/TLBoundControls.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavMerger.h"
#include "engine/presets/TavOptionListDefinition.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/tools/TavFilterTool.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

// Inside a namespace of its own: the dialogs compile in batches with other windows' files.
namespace filterwindow {
namespace {

// The base's keyboard unit is no parameter of the filter: nothing reads it.
const QString kKeyboardUnitKey = QStringLiteral("iosKeyboardUnit");

bool registerGenericForm()
{
    for (const QString& name : TLFilterController::filterControllerNames())
        TLFilterController::registerControllerName(name, [](const std::shared_ptr<TavFilterTool>& tool, QWidget* parent) {
            return std::make_unique<TLFilterController>(tool, parent);
        });
    return true;
}
[[maybe_unused]] const bool tlFilterControllersRegistered = registerGenericForm();

}  // namespace
}  // namespace filterwindow

// ---- Registry -------------------------------------------------------------------------------------

QHash<QString, TLFilterController::Factory>& TLFilterController::registry()
{
    static QHash<QString, Factory> factories;
    return factories;
}

bool TLFilterController::registerControllerName(const QString& controllerName, Factory factory)
{
    registry().insert(controllerName, std::move(factory));
    return true;
}

std::unique_ptr<TLFilterController> TLFilterController::createWithNameTool(const QString& controllerName,
                                                                           const std::shared_ptr<TavFilterTool>& tool, QWidget* parent)
{
    const Factory factory = registry().value(controllerName);
    return factory ? factory(tool, parent) : nullptr;
}

const QStringList& TLFilterController::filterControllerNames()
{
    static const QStringList names{
        QStringLiteral("TLGaussianBlurFilterController"),     QStringLiteral("TLBoxBlurFilterController"),
        QStringLiteral("TLSurfaceBlurFilterController"),      QStringLiteral("TLMedianFilterController"),
        QStringLiteral("TLSeamlessPatternFilterController"),  QStringLiteral("TLMotionBlurFilterController"),
        QStringLiteral("TLRadialBlurFilterController"),       QStringLiteral("TLZoomBlurFilterController"),
        QStringLiteral("TLDepthOfFieldFilterController"),     QStringLiteral("TLSharpenFilterController"),
        QStringLiteral("TLUnsharpMaskFilterController"),      QStringLiteral("TLHighPassFilterController"),
        QStringLiteral("TLEdgeDetectFilterController"),       QStringLiteral("TLAddNoiseFilterController"),
        QStringLiteral("TLFastDenoiseFilterController"),      QStringLiteral("TLDenoiseFilterController"),
        QStringLiteral("TLBloomFilterController"),            QStringLiteral("TLTwirlFilterController"),
        QStringLiteral("TLPinchFilterController"),            QStringLiteral("TLCircleWavesFilterController"),
        QStringLiteral("TLPolarCoordinatesFilterController"), QStringLiteral("TLOffsetFilterController"),
        QStringLiteral("TLLightingFilterController"),         QStringLiteral("TLCloudsFilterController"),
        QStringLiteral("TLPerlinFilterController"),           QStringLiteral("TLStripesFilterController"),
        QStringLiteral("TLCheckerboardFilterController"),     QStringLiteral("TLVignetteFilterController"),
        QStringLiteral("TLDiffuseFilterController"),          QStringLiteral("TLEmbossFilterController"),
        QStringLiteral("TLBumpmapFilterController"),          QStringLiteral("TLWindFilterController"),
        QStringLiteral("TLHalftoneFilterController"),         QStringLiteral("TLPixelizeFilterController"),
    };
    return names;
}

// ---- Building -------------------------------------------------------------------------------------

TLFilterController::TLFilterController(std::shared_ptr<TavFilterTool> tool, QWidget* parent) : QDialog(parent), m_tool(std::move(tool))
{
    setModal(false);
    const auto image = activeImage();
    const auto filter = image && image->isFiltering() ? image->sessions().activeFilterable() : nullptr;
    m_properties = filter ? filter->properties() : nullptr;
    if (filter) setWindowTitle(filter->description());

    auto* layout = new QVBoxLayout(this);
    auto* rows = new QVBoxLayout;
    layout->addLayout(rows);
    if (m_properties) {
        for (const QString& key : m_properties->allKeys()) {
            const auto property = m_properties->propertyForKey(key);
            if (property && key != filterwindow::kKeyboardUnitKey) addRow(*rows, key, *property);
        }
    }
    auto* buttons = new QHBoxLayout;
    m_resetButton = new QPushButton(TavLocalization::tr("Filters", "Reset"), this);
    m_showButton = new QPushButton(TavLocalization::tr("Filters", "Show"), this);
    m_cancelButton = new QPushButton(TavLocalization::tr("Filters", "Cancel"), this);
    m_applyButton = new QPushButton(TavLocalization::tr("Filters", "Apply"), this);
    for (QPushButton* button : {m_resetButton, m_showButton, m_cancelButton, m_applyButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    m_applyButton->setDefault(true);
    layout->addLayout(buttons);
    connect(m_resetButton, &QPushButton::clicked, this, [this] { resetClicked(); });
    connect(m_showButton, &QPushButton::pressed, this, [this] { showClickedDown(); });
    connect(m_showButton, &QPushButton::released, this, [this] { showClicked(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(m_applyButton, &QPushButton::clicked, this, [this] { applyClicked(); });

    const auto center = TavNotificationCenter::defaultCenter();
    center->addObserverSelectorNameObject(
        TavObjectRef(m_observerToken), [this](const TavNotification& n) { propertyValueChanged(n); }, TavPropertyValueChangedNotification);
    center->addObserverSelectorNameObject(TavObjectRef(m_observerToken), [this](const TavNotification&) { activeToolChanged(); }, TavActiveToolDidChange);

    updateControls();
    restoreGeometry(TLSettings::objectForKey(kFrameSettingsKey).toByteArray());
}

TLFilterController::~TLFilterController() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken)); }

void TLFilterController::addRow(QVBoxLayout& rows, const QString& key, TavProperty& property)
{
    QWidget* control = nullptr;
    if (property.dataObj()) control = makeOptionControl(key, property);
    if (!control && boundcontrol::isSwitch(property))
        control = makeSwitchControl(key, property);
    if (!control) control = makeNumberControl(key, property);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(property.title(), this));
    row->addWidget(control, 1);
    rows.addLayout(row);
    m_controls.insert(key, control);
}

QWidget* TLFilterController::makeOptionControl(const QString& key, TavProperty& property)
{
    const auto* definition = TavOptionListDefinition::definitionNamed(property.dataObj()->name());
    if (!definition || !definition->rows) return nullptr;
    auto* combo = new QComboBox(this);
    for (const TavOptionRow& option : *definition->rows)
        if (!option.separator) combo->addItem(QString::fromUtf8(option.title), option.number);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, key] { setValueForKey(combo->currentData().toFloat(), key); });
    m_controlUpdaters.insert(key, [combo, &property] { combo->setCurrentIndex(combo->findData(qint64(std::lround(property.value())))); });
    return combo;
}

QWidget* TLFilterController::makeSwitchControl(const QString& key, TavProperty& property)
{
    auto* box = new QCheckBox(this);
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) { setValueForKey(on ? 1 : 0, key); });
    m_controlUpdaters.insert(key, [box, &property] { box->setChecked(property.value() >= 0.5f); });
    return box;
}

QWidget* TLFilterController::makeNumberControl(const QString& key, TavProperty& property)
{
    auto* control = new QWidget(this);
    auto* layout = new QHBoxLayout(control);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* slider = new QSlider(Qt::Horizontal, control);
    slider->setRange(0, boundcontrol::kSliderSteps);
    auto* spin = new QDoubleSpinBox(control);
    const double factor = property.conversionFactor();
    boundcontrol::prepareNumberField(*spin, property);
    spin->setObjectName(QStringLiteral("value"));
    layout->addWidget(slider, 1);
    layout->addWidget(spin);
    connect(slider, &QSlider::valueChanged, this, [this, key, &property](int position) { setValueForKey(boundcontrol::valueAtSliderPosition(property, position), key); });
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this, key, factor](double shown) { setValueForKey(float(shown / factor), key); });
    m_controlUpdaters.insert(key, [slider, spin, factor, &property] {
        slider->setValue(boundcontrol::sliderPositionOfValue(property, property.value()));
        spin->setValue(property.value() * factor);
    });
    return control;
}

void TLFilterController::setValueForKey(float value, const QString& key)
{
    if (m_updatingControls || !m_properties) return;
    // While the filter applies, the tiles still to come must not take other values than those
    // already drawn: the control goes back to the value in use.
    if (!buttonsActive()) {
        updateControls();
        return;
    }
    m_properties->setFloatForKey(value, key);
    updateControls();
}

void TLFilterController::updateControls()
{
    if (m_updatingControls) return;
    m_updatingControls = true;
    for (const auto& update : std::as_const(m_controlUpdaters)) update();
    m_updatingControls = false;
}

void TLFilterController::propertyValueChanged(const TavNotification& notification)
{
    const auto property = notification.object<TavProperty>();
    if (m_properties && property && m_properties->containsProperty(property)) updateControls();
}

// ---- Buttons --------------------------------------------------------------------------------------

std::shared_ptr<TavImage3> TLFilterController::activeImage() { return TavDocumentControllerInterface::currentActiveImage(); }

bool TLFilterController::buttonsActive() const
{
    const auto image = activeImage();
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    return image && !image->sessions().isApplyingFilter() && tools && m_tool && tools->activeTool() == m_tool;
}

void TLFilterController::resetClicked()
{
    if (buttonsActive()) activeImage()->sessions().resetFilter();
}

void TLFilterController::showClickedDown()
{
    if (buttonsActive() && !TavProcessingManager::sharedInstance().isProcessing()) m_tool->hidePreview();
}

void TLFilterController::showClicked()
{
    if (buttonsActive() && !TavProcessingManager::sharedInstance().isProcessing()) m_tool->showPreview();
}

void TLFilterController::cancelClicked()
{
    if (!buttonsActive()) return;
    activeImage()->sessions().endFilter();
    // Ending the filter gives the tool back, which usually closes the window already.
    if (isVisible()) done(QDialog::Rejected);
}

void TLFilterController::applyClicked()
{
    if (!buttonsActive()) return;
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    // No closing while the filter applies: the apply cannot be stopped.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // A window whose flags change is hidden again.
    if (shown) show();
    m_applied = true;
    activeImage()->sessions().applyThenEndFilter();
}

void TLFilterController::reject() { cancelClicked(); }

void TLFilterController::closeEvent(QCloseEvent* event)
{
    event->ignore();
    cancelClicked();
}

void TLFilterController::hideEvent(QHideEvent* event)
{
    TLSettings::setObjectForKey(saveGeometry(), kFrameSettingsKey);
    QDialog::hideEvent(event);
}

void TLFilterController::activeToolChanged()
{
    // The filter ended: applied, cancelled, or another tool was taken.
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    if (!tools || tools->activeTool() != m_tool) done(m_applied ? QDialog::Accepted : QDialog::Rejected);
}
