/*
 * Builds the options bars of five fill tools and handles their buttons. Static initialisation
 * registers a builder for each bar class with its tool name; a builder fills a layout from option
 * keys and returns its view. The two bucket bars also give their controller the views of two
 * option groups, and the controller shows one of them according to the tool's "mode" property,
 * when it is configured and again when that property changes. Done and Cancel are forwarded to the
 * tool itself.
 */
#include "ui/dock/TLFillToolControllers.h"

#include "engine/properties/TavProperties.h"
#include "engine/tools/TavManagedToolProtocol.h"
#include "engine/tools/TavTool.h"
#include "ui/dock/TLOptionsBarLayout.h"
#include "ui/dock/TLPresetChange.h"
#include "ui/dock/TLSymmetryMenu.h"

#include <QSize>

#include <optional>

namespace {

// The tool property that decides which group a bucket bar shows; the same key is offered as an
// option at the start of that bar.
const QString kFillModeKey = QStringLiteral("mode");

// A fill's value button first: the class and the tool's object slot it shows.
struct FillValueButton {
    const char* className;
    const char* key;
};
constexpr FillValueButton kGradientButton{"TLGradientButton", "gradient"};
constexpr QSize kFillValueButtonSize(60, 24);

// The tool's options, with Done and Cancel for the fills shown over the layer.
template<class Bar>
QWidget* buildFillBar(Bar& bar, std::optional<FillValueButton> valueButton, const std::vector<TLBarOption>& keys)
{
    TLOptionsBarLayout layout;
    if (valueButton) layout.addObjectButton(QString::fromLatin1(valueButton->className), QString::fromLatin1(valueButton->key), kFillValueButtonSize);
    layout.addToolColorButton(bar);
    layout.addToolOptions(bar, keys);
    // Decided at compile time: the gradient bar does not derive from the managed controller and
    // has no done or cancel handler to bind, so this branch must be dropped for it.
    if constexpr (std::is_base_of_v<TLManagedFillToolController, Bar>) {
        layout.addSpacing();
        layout.addButton(QStringLiteral("Cancel"), TLOptionsBarLayout::callOnBar<TLManagedFillToolController>(bar, &TLManagedFillToolController::cancelPressed));
        layout.addButton(QStringLiteral("Done"), TLOptionsBarLayout::callOnBar<TLManagedFillToolController>(bar, &TLManagedFillToolController::donePressed));
    }
    layout.addStretch();
    return layout.view();
}

// The fill mode and opacity, the group of each mode, then the symmetry button.
template<class Bar>
QWidget* buildBucketBar(Bar& bar, const std::vector<TLBarOption>& bucketKeys)
{
    TLOptionsBarLayout layout;
    layout.addToolColorButton(bar);
    // These stay outside both groups, so the mode can still be changed whichever group is hidden.
    layout.addToolOptions(bar, {"mode", "opacity"});
    TLOptionsBarLayout bucket = layout.addGroup(QStringLiteral("bucketView"));
    bucket.addToolOptions(bar, bucketKeys);
    TLOptionsBarLayout lasso = layout.addGroup(QStringLiteral("lassoView"));
    // Each group has its own Blending and Edge entries under separate keys, so a value set for the
    // bucket does not carry over to the lasso.
    lasso.addToolOptions(bar, {{"lassoBlending", "Blending"}, {"lassoAutoClose", "Auto Close"}, {"lassoSmoothing", "Smoothing"}, {"lassoEdge", "Edge"}});
    // Until the controller has both views it cannot switch groups, and both would stay as the
    // layout made them.
    bar.setModeViews(bucket.view(), lasso.view());
    layout.addSpacing();
    layout.addButton(QStringLiteral("Symmetry"),
                     TLOptionsBarLayout::callOnBar<TLSomeBucketFillToolController>(bar, &TLSomeBucketFillToolController::symmetryAction));
    layout.addStretch();
    return layout.view();
}

// Shared by both bucket bars and defined above the registration, which keeps it initialised first
// within this file.
const std::vector<TLBarOption> kBucketKeys{"tolerance",          "sample",           {"bucketFillMode", "Fill"}, {"bucketBlending", "Blending"},
                                          {"bucketEdge", "Edge"}, {"expandRadius", "Expand"}};

// The constant exists for its initialiser, which runs the registrations at program start. They are
// chained with &&, so one returning false would keep those after it from running.
const bool kFillBarsRegistered =
    TLOptionsBarLayout::registerBar<TLFillToolController>(
        "TLFillToolController", "TLFillTool",
        [](TLFillToolController& bar) { return buildFillBar(bar, std::nullopt, {"opacity", "blending", "lockTransparency"}); }) &&
    TLOptionsBarLayout::registerBar<TLPatternFillToolController>("TLPatternFillToolController", "TLPatternFillTool",
                                                                 [](TLPatternFillToolController& bar) {
                                                                     return buildFillBar(bar, std::nullopt, {"opacity", "blending", "lockTransparency", "scale"});
                                                                 }) &&
    TLOptionsBarLayout::registerBar<TLGradientFillToolController>(
        "TLGradientFillToolController", "TLGradientFillTool",
        [](TLGradientFillToolController& bar) {
            return buildFillBar(bar, kGradientButton, {"shape", "opacity", "blending", "lockTransparency", "invert", "smooth", "pigmentMixing", "repeat", "dither",
                                 "preview"});
        }) &&
    TLOptionsBarLayout::registerBar<TLBucketFillToolController>(
        "TLBucketFillToolController", "TLBucketFillTool",
        [](TLBucketFillToolController& bar) { return buildBucketBar(bar, kBucketKeys); }) &&
    TLOptionsBarLayout::registerBar<TLPatternBucketFillToolController>("TLPatternBucketFillToolController", "TLPatternBucketFillTool",
                                                                       [](TLPatternBucketFillToolController& bar) {
                                                                           // A copy, as the shared list is const and the plain
                                                                           // bucket bar must not gain the extra key: six keys
                                                                           // there, seven here.
                                                                           std::vector<TLBarOption> keys = kBucketKeys;
                                                                           keys.push_back("scale");
                                                                           return buildBucketBar(bar, keys);
                                                                       });

}  // namespace

// Does nothing when there is no tool or the tool does not implement the managed protocol. The
// local shared pointer keeps the tool alive until the call returns.
void TLManagedFillToolController::donePressed()
{
    if (const auto managed = std::dynamic_pointer_cast<TavManagedToolProtocol>(tool())) managed->done();
}

void TLManagedFillToolController::cancelPressed()
{
    if (const auto managed = std::dynamic_pointer_cast<TavManagedToolProtocol>(tool())) managed->cancel();
}

// The views are held through QPointer and not owned: if the bar's widgets are destroyed, the
// members become null and later updates return early.
void TLSomeBucketFillToolController::setModeViews(QWidget* bucket, QWidget* lasso)
{
    m_bucketView = bucket;
    m_lassoView = lasso;
}

// The base goes first because the group is chosen from the bound tool. A change notification alone
// would not cover the mode the tool already has.
void TLSomeBucketFillToolController::configure()
{
    TLToolOptions2Controller::configure();
    updateBucketLassoView();
}

void TLSomeBucketFillToolController::presetItemChanged(const TavNotification& notification)
{
    TLToolOptions2Controller::presetItemChanged(notification);
    // Changes to other tools or other keys leave the groups alone.
    if (presetchange::isOfItemAndKey(notification, tool(), kFillModeKey)) updateBucketLassoView();
}

// Reads the mode from the tool, not from a notification, so it can be called at any time. Mode 1
// shows the bucket group and hides the lasso group; mode 2 does the reverse, and so does any other
// value, such as 0. Without a tool or either view, nothing changes.
void TLSomeBucketFillToolController::updateBucketLassoView()
{
    if (!tool() || !m_bucketView || !m_lassoView) return;
    const bool bucket = tool()->properties()->integerForKey(kFillModeKey) == kBucketMode;
    m_bucketView->setVisible(bucket);
    m_lassoView->setVisible(!bucket);
}

void TLSomeBucketFillToolController::symmetryAction() { TLSymmetryMenu::showForTool(tool()); }
