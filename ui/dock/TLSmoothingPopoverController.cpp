/*
 * Builds the smoothing popover's three rows and binds them to the tool's properties. view() makes
 * the layout on first use and calls viewDidLoad() to bind it, so setTool() has to come before the
 * first view(); setting a tool later does not rebind a view that exists. viewDidAppear() then
 * takes the keyboard focus off the popover's controls.
 */
#include "ui/dock/TLSmoothingPopoverController.h"

#include "engine/properties/TavProperties.h"
#include "engine/tools/TavTool.h"
#include "ui/dock/TLLayoutRegistry.h"
#include "ui/dock/TLOptionsBarLayout.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {
QWidget* buildSmoothingLayout(TLSmoothingPopoverController&)
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(8, 8, 8, 8);
    // The popover takes the content's size: just what the rows need.
    column->setSizeConstraint(QLayout::SetFixedSize);
    // Each row is a widget with its own bar layout; the closing stretch takes up the spare width
    // after the control.
    const auto row = [view, column](const auto& addControl) {
        auto* line = new QWidget(view);
        TLOptionsBarLayout layout(line);
        addControl(layout);
        layout.addStretch();
        column->addWidget(line);
    };
    row([](TLOptionsBarLayout& layout) { layout.addPopUp(QStringLiteral("smoothingEnablingMode"), QStringLiteral("Smoothing")); });
    row([](TLOptionsBarLayout& layout) { layout.addPopUp(QStringLiteral("smoothingMode"), QStringLiteral("Mode")); });
    row([](TLOptionsBarLayout& layout) { layout.addField(QStringLiteral("toolSmoothing"), QStringLiteral("Amount")); });
    return view;
}

const bool kSmoothingLayoutRegistered =
    TLLayoutRegistry<TLSmoothingPopoverController>::registerLayoutName(TLSmoothingPopoverController::kLayoutName, buildSmoothingLayout);
}  // namespace

std::shared_ptr<TLSmoothingPopoverController> TLSmoothingPopoverController::create()
{
    return std::shared_ptr<TLSmoothingPopoverController>(new TLSmoothingPopoverController);
}

TLSmoothingPopoverController::~TLSmoothingPopoverController() = default;

QWidget* TLSmoothingPopoverController::view()
{
    // The QPointer turns null when the holder deletes the view, so the next call builds and binds
    // a new one.
    if (m_view) return m_view;
    QWidget* built = TLLayoutRegistry<TLSmoothingPopoverController>::buildLayoutNamedForOwner(kLayoutName, *this);
    // An empty widget stands in when no layout could be built, so callers get a view in either
    // case.
    m_view = built ? built : new QWidget;
    m_view->setObjectName(kLayoutName);
    // m_view must be set by now, because viewDidLoad() returns at once without it.
    viewDidLoad();
    return m_view;
}

void TLSmoothingPopoverController::viewDidLoad()
{
    if (!m_tool || !m_view) return;
    const auto& properties = m_tool->properties();
    properties->configureView(m_view);
    properties->configureObjectView(m_view);
    properties->configureActionView(m_view);
    if (m_tool->needsBrush()) {
        // The brush is bound after the tool, to the same view; a tool that has no brush item at
        // the moment skips this.
        if (const auto brush = m_tool->brushItem()) brush->properties()->configureView(m_view);
    }
}

void TLSmoothingPopoverController::viewDidAppear()
{
    if (!m_view) return;
    // Focus is cleared just when it lies inside the popover, so a field being edited elsewhere
    // keeps it.
    if (QWidget* focused = QApplication::focusWidget(); focused && m_view->isAncestorOf(focused)) focused->clearFocus();
}
