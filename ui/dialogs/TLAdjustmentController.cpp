/*
 * Runs the window of an adjustment: the tool decides whether a layer adjustment or a quick one is
 * edited, and the active image supplies the object and its session. Loading sorts the parameter
 * rows into pages and lets one selector property choose the visible page; later changes of that
 * property arrive through propertyValueChanged. The buttons act on the image's session, and Apply,
 * Cancel and closing end an open one before the window closes. At load the class also registers
 * itself under the adjustment window names that are still free.
 */
#include "ui/dialogs/TLAdjustmentController.h"

#include "engine/adjustments/TavAdjustment2.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavAdjustmentTool.h"
#include "engine/tools/TavQuickAdjustmentTool.h"
#include "ui/dialogs/TLAdjustmentMainView.h"
#include "ui/dialogs/TLDialogStrip.h"
#include "util/TavResources.h"

#include <cmath>

// Inside a namespace of its own: the dialogs compile in batches.
namespace adjustmentwindow {
namespace {
bool registerGenericForm()
{
    // The classes with a behaviour of their own may have registered first.
    for (const QString& name : TLAdjustmentController::adjustmentControllerNames())
        if (!TLFilterController::isRegistered(name)) TLFilterController::registerControllerName(name, TLFilterController::factoryOf<TLAdjustmentController>());
    return true;
}
// Initialising this constant is what runs the registration while the program loads; its value is
// not read.
[[maybe_unused]] const bool tlAdjustmentControllersRegistered = registerGenericForm();
}  // namespace
}  // namespace adjustmentwindow

const QStringList& TLAdjustmentController::adjustmentControllerNames()
{
    // A local static, because registerGenericForm asks for the list during start-up, when a
    // file-level list might not be built yet.
    static const QStringList names{
        QStringLiteral("TLBrightnessContrastAdjustmentController"), QStringLiteral("TLHueSaturationAdjustmentController"),
        QStringLiteral("TLVibranceAdjustmentController"),           QStringLiteral("TLPosterizeAdjustmentController"),
        QStringLiteral("TLGradientMapAdjustmentController"),        QStringLiteral("TLShadowsHighlightsAdjustmentController"),
        QStringLiteral("TLTemperatureTintAdjustmentController"),    QStringLiteral("TLExposureGammaAdjustmentController"),
        QStringLiteral("TLColorBalanceAdjustmentController"),       QStringLiteral("TLSelectiveColorAdjustmentController"),
        QStringLiteral("TLSelectiveHSLAdjustmentController"),       QStringLiteral("TLBlackAndWhiteAdjustmentController"),
        QStringLiteral("TLLevelsAdjustmentController"),             QStringLiteral("TLCurvesAdjustmentController"),
        QStringLiteral("TLThresholdAdjustmentController"),          QStringLiteral("TLColorToTransparencyAdjustmentController"),
    };
    return names;
}

TLAdjustmentController::TLAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent) : TLFilterController(std::move(tool), parent) {}

bool TLAdjustmentController::isLayerAdjustment() const { return bool(std::dynamic_pointer_cast<TavAdjustmentTool>(tool())); }

bool TLAdjustmentController::isQuickAdjustment() const { return bool(std::dynamic_pointer_cast<TavQuickAdjustmentTool>(tool())); }

// Looked up afresh on each call, so the answer follows the active image and tool. The casts also
// give null when the active object is not a TavAdjustment2, so callers test the result.
std::shared_ptr<TavAdjustment2> TLAdjustmentController::adjustment() const
{
    const auto image = activeImage();
    if (!image) return nullptr;
    if (isLayerAdjustment()) return std::dynamic_pointer_cast<TavAdjustment2>(image->layers().adjustmentTypeActiveLayer());
    if (isQuickAdjustment()) return std::dynamic_pointer_cast<TavAdjustment2>(image->sessions().activeQuickAdjustment());
    return nullptr;
}

QWidget* TLAdjustmentController::makeMainView() { return new TLAdjustmentMainView(this); }

QStringList TLAdjustmentController::parameterKeys() const
{
    // The kind's own parameters; the layer's settings have rows elsewhere.
    QStringList keys;
    if (const auto edited = adjustment())
        for (const TavAdjustmentParameter& row : edited->parameterRows()) keys.append(QString::fromLatin1(row.key));
    return keys;
}

void TLAdjustmentController::windowDidLoad()
{
    // The base loads first; the page grouping and the strip button below are added to its form.
    TLFilterController::windowDidLoad();
    if (const auto edited = adjustment()) {
        setWindowTitle(edited->adjustmentName());
        QMap<int, QStringList> pageKeys;
        for (const TavAdjustmentParameter& row : edited->parameterRows()) {
            const QString key = QString::fromLatin1(row.key);
            // The panel-only row supplies the selector. If a kind had several such rows, the last
            // would win.
            if (row.conversion == TavParameterConversion::PanelOnly) m_pageSelector = edited->properties()->propertyForKey(key);
            // Group 0 means no page: such a row stays out of m_pages, so changing the page never
            // hides it.
            if (row.group != 0) pageKeys[row.group].append(key);
        }
        // Each group becomes one widget kept under its group number. Rows of groups 1 and 2 give
        // "page1" and "page2" under keys 1 and 2, which showChosenView compares with the
        // selector's value, so group numbers must match the selector's values.
        for (auto page = pageKeys.cbegin(); page != pageKeys.cend(); ++page)
            m_pages.insert(page.key(), groupRows(QStringLiteral("page%1").arg(page.key()), page.value()));
    }
    // A quick adjustment has no layer to clip, so its button pointer stays null and
    // updateClippingMaskButtonIcon tests for that.
    if (isLayerAdjustment()) {
        m_clippingMaskButton = strip()->addButton(QString(), TLDialogStrip::Edge::Left, 98, 34);
        m_clippingMaskButton->setImage(TavResources::imageNamed(QStringLiteral("LayerClippingMaskMac")));
        connect(m_clippingMaskButton, &QAbstractButton::clicked, this, [this] { clippingMaskClicked(); });
        updateClippingMaskButtonIcon();
    }
    // The pages start out all grouped, so the current one is chosen once by hand before changes
    // are followed. A kind without a selector needs neither step.
    if (m_pageSelector) {
        showChosenView();
        registerForPropertyChanges();
    }
}

void TLAdjustmentController::propertyValueChanged(const TavProperty& property)
{
    // Compared by address, so a change of any other parameter leaves the pages alone.
    if (&property == m_pageSelector.get()) showChosenView();
}

void TLAdjustmentController::showChosenView()
{
    // The selector holds a float, rounded here to a page key: with pages 1, 2 and 3, a value of 2
    // shows page 2 and hides the others. A value that has no page hides them all.
    const int chosen = m_pageSelector ? int(std::lround(m_pageSelector->value())) : 0;
    for (auto page = m_pages.cbegin(); page != m_pages.cend(); ++page) page.value()->setVisible(page.key() == chosen);
}

// The value advances even when it has no page, so later names keep their places: starting at 1
// with three names and no page 2, the first name goes to page 1 and the third to page 3.
void TLAdjustmentController::namePages(int firstValue, std::initializer_list<const char*> outletNames)
{
    int value = firstValue;
    for (const char* name : outletNames)
        if (QWidget* page = pageForValue(value++)) page->setObjectName(QString::fromLatin1(name));
}

void TLAdjustmentController::updateClippingMaskButtonIcon()
{
    const auto image = activeImage();
    // The state is read from the session rather than kept here, so the button shows what the image
    // holds.
    if (m_clippingMaskButton && image && isLayerAdjustment()) m_clippingMaskButton->setSelected(image->sessions().isActiveAdjustmentLayerClippingMask());
}

void TLAdjustmentController::clippingMaskClicked()
{
    const auto image = activeImage();
    if (!image || !isLayerAdjustment()) return;
    image->layers().enableDisableClippingMask();
    // Read back after the switch instead of flipping the button, so a switch that had no effect is
    // not shown as one.
    updateClippingMaskButtonIcon();
}

// Needs both the tool's kind and an open session of that kind; otherwise nothing is reset. The
// session is not ended and the window stays open, so editing can go on.
void TLAdjustmentController::resetClicked()
{
    const auto image = activeImage();
    if (!image) return;
    if (isLayerAdjustment() && image->isLayerAdjusting())
        image->sessions().resetLayerAdjustment();
    else if (isQuickAdjustment() && image->isQuickAdjusting())
        image->sessions().resetLayerQuickAdjustment();
}

// The counterpart of showClickedDown: that one hides the preview, this one brings it back. Both go
// through the host tool type instead of telling the two kinds apart, and both do nothing while
// processing runs.
void TLAdjustmentController::showClicked()
{
    const auto host = std::dynamic_pointer_cast<TavAdjustmentHostTool>(tool());
    if (host && !TavProcessingManager::sharedInstance().isProcessing()) host->showPreview();
}

void TLAdjustmentController::showClickedDown()
{
    const auto host = std::dynamic_pointer_cast<TavAdjustmentHostTool>(tool());
    if (host && !TavProcessingManager::sharedInstance().isProcessing()) host->hidePreview();
}

// The session call both applies and ends, so it has to come before the close. The window closes as
// accepted even if no matching session was open.
void TLAdjustmentController::applyClicked()
{
    const auto image = activeImage();
    if (!image) return;
    if (isLayerAdjustment() && image->isLayerAdjusting())
        image->sessions().applyThenEndLayerAdjustment();
    else if (isQuickAdjustment() && image->isQuickAdjusting())
        image->sessions().applyThenEndQuickAdjustment();
    closeModalWithCode(QDialog::Accepted);
}

// Ends the session without the apply step that applyClicked takes, then closes as rejected.
void TLAdjustmentController::cancelClicked()
{
    const auto image = activeImage();
    if (!image) return;
    if (isLayerAdjustment() && image->isLayerAdjusting())
        image->sessions().endLayerAdjustment();
    else if (isQuickAdjustment() && image->isQuickAdjusting())
        image->sessions().endQuickAdjustment();
    closeModalWithCode(QDialog::Rejected);
}

void TLAdjustmentController::windowWillClose()
{
    const auto image = activeImage();
    // Unlike the buttons, this asks only the image which session is open, not the tool, so a
    // session is ended even if the tool no longer matches it.
    if (image && image->isLayerAdjusting())
        image->sessions().endLayerAdjustment();
    else if (image && image->isQuickAdjusting())
        image->sessions().endQuickAdjustment();
    closeModalWithCode(QDialog::Rejected);
}
