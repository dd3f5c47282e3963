/*
 * Builds a small column of option rows on demand and binds them to a tool's properties. view asks
 * the layout registry for the rows, buildLayout creates them and gives each its property name, and
 * viewDidLoad then does the binding, so building has to come first.
 */
#include "ui/dock/TLTextMoreViewPopoverController.h"

#include "engine/properties/TavProperties.h"
#include "engine/tools/TavTextTool.h"
#include "ui/controls/TLCheckBoxBox.h"
#include "ui/controls/TLTextFieldBox.h"
#include "ui/dock/TLLayoutRegistry.h"
#include "ui/dock/TLSuperscriptSegmentControlBox.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace {

constexpr int kMoreWidth = 270;
constexpr int kMoreRowHeight = 30;

QString moreText(const char* text) { return QCoreApplication::translate("TLTextMoreViewPopoverController", text); }

}  // namespace

const bool TLTextMoreViewPopoverController::kLayoutRegistered =
    TLLayoutRegistry<TLTextMoreViewPopoverController>::registerLayoutName(kLayoutName, &TLTextMoreViewPopoverController::buildLayout);

TLTextMoreViewPopoverController::TLTextMoreViewPopoverController(std::shared_ptr<TavTool> tool) : m_tool(std::move(tool)) {}

TLTextMoreViewPopoverController::~TLTextMoreViewPopoverController()
{
    // A view no popover took goes with its controller.
    if (m_view && !m_view->parentWidget()) delete m_view;
}

QWidget* TLTextMoreViewPopoverController::view()
{
    // The guarded pointer turns null when the view is deleted elsewhere, so a later call builds
    // and binds a new view instead of returning a dead one.
    if (m_view) return m_view;
    QWidget* built = TLLayoutRegistry<TLTextMoreViewPopoverController>::buildLayoutNamedForOwner(kLayoutName, *this);
    // If the registry yields no layout, an empty widget takes its place, so the caller still gets
    // a view.
    m_view = built ? built : new QWidget;
    m_view->setObjectName(kLayoutName);
    viewDidLoad();
    return m_view;
}

QWidget* TLTextMoreViewPopoverController::buildLayout(TLTextMoreViewPopoverController& owner)
{
    auto* view = new QWidget;
    auto* rows = new QVBoxLayout(view);
    rows->setContentsMargins(0, 6, 6, 6);
    rows->setSpacing(0);
    const QRect row(0, 0, kMoreWidth, kMoreRowHeight);
    // The box comes back with its own type, so a call such as setLabelWidth can follow directly.
    const auto add = [&](auto* box, const char* caption, const QString& propertyName) {
        box->setLabelString(moreText(caption));
        box->setPropertyName(propertyName);
        rows->addWidget(box);
        return box;
    };
    // Kept in the owner because viewDidLoad binds this row in a separate step.
    owner.m_superscriptSegmentBox = add(new TLSuperscriptSegmentControlBox(row, view), "Super / Subscript", TavTextTool::kTextSuperscriptKey);
    add(new TLTextFieldBox(row, view), "Line Height", TavTextTool::kTextLineHeightKey)->setLabelWidth(150);
    add(new TLTextFieldBox(row, view), "Kerning", TavTextTool::kTextKerningKey)->setLabelWidth(150);
    add(new TLCheckBoxBox(row, view), "Strikethrough", TavTextTool::kFontStrikethroughKey)->setLabelWidth(150);
    // Four rows of 30 plus margins of 6 above and below give a height of 132; 270 plus the right
    // margin of 6 gives a width of 276.
    view->setFixedSize(kMoreWidth + 6, 4 * kMoreRowHeight + 12);
    return view;
}

void TLTextMoreViewPopoverController::viewDidLoad()
{
    // Without a tool the rows still exist but stay unbound.
    if (!m_tool) return;
    const auto& properties = m_tool->properties();
    properties->configureView(m_view);
    properties->configureObjectView(m_view);
    properties->configureActionView(m_view);
    if (m_tool->needsBrush()) {
        if (const auto brush = m_tool->brushItem()) brush->properties()->configureView(m_view);
    }
    if (m_superscriptSegmentBox) m_superscriptSegmentBox->configureWithSuperscriptPropertyNameProperties(TavTextTool::kTextSuperscriptKey, properties);
}
