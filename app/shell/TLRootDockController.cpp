/*
 * Turns a stored configuration into the live dock tree and back, and swaps the dock that fills the
 * canvas area. The constructor builds the view, sets a first size and lets processDocksParent
 * create the docks recursively; saveDockConfiguration later reads sizes and active panels out of
 * the same tree. m_docksArray holds the registered docks and is separate from the parent and child
 * links, so adding or removing a dock has to deal with both. Lookups by name go through that
 * array, while canvasDock looks at the row's children.
 */
#include "app/shell/TLRootDockController.h"

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavCanvas.h"
#include "app/shell/TLCanvasSpaceController.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "platform/TLSettings.h"
#include "ui/dock/TLDockConfiguration.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/dock/TLDockView.h"
#include "ui/dock/TLLayoutRegistry.h"
#include "ui/dock/TLPanelsTabbedController.h"
#include "util/TavColorAdditions.h"

#include <algorithm>

namespace {
const QString kCanvasSpaceClassName = QStringLiteral("TLCanvasSpaceController");
const QString kPanelsGroupClassName = QStringLiteral("TLPanelsGroupController");
const QString kRootLayoutName = QStringLiteral("TLRootDock");

// The root's dock view, whose separator the root answers for. The view draws nothing: the
// separator gaps show the dark window behind the docks.
QWidget* buildRootLayout(TLRootDockController& owner)
{
    // Created without a parent; whoever asks for the layout takes it over.
    auto* view = new TLDockView;
    view->setObjectName(QStringLiteral("TLRootDockView"));
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color::qColor(color::tavloraDarkestGrayColor()));
    view->setPalette(palette);
    // Without this Qt would not paint the palette's window colour for a plain child widget, and
    // the gaps would show what lies beneath.
    view->setAutoFillBackground(true);
    view->setDelegate(&owner);
    return view;
}

// Registered during static initialization, because the constructor looks the layout up by this
// name.
const bool kRootLayoutRegistered = TLLayoutRegistry<TLRootDockController>::registerLayoutName(kRootLayoutName, buildRootLayout);
}  // namespace

TLRootDockController::TLRootDockController(QObject* parent) : QObject(parent)
{
    setView(TLLayoutRegistry<TLRootDockController>::buildLayoutNamedForOwner(kRootLayoutName, *this));
    // The row starts at its minimum size, and that size is committed before the docks are put in.
    setWidth(minWidth());
    setHeight(minHeight());
    commitRequestedSize();
    processDocksParent(dockConfiguration(), *this);
}

TLRootDockController::~TLRootDockController()
{
    // The view holds this object as its delegate; clearing it leaves no pointer to a destroyed
    // controller should the view last longer.
    if (TLDockView* view = dockView()) view->setDelegate(nullptr);
}

// The static cast relies on the view being the TLDockView that buildRootLayout makes. A layout
// with another widget type would need a change here.
TLDockView* TLRootDockController::dockView() const { return static_cast<TLDockView*>(view()); }

void TLRootDockController::layoutDocks()
{
    TLDockController::layoutDocks();
    // Runs after the base class pass because the separator gaps follow from the positions which
    // that pass gives the docks.
    if (TLDockView* view = dockView()) view->updateSeparatorTrackingRects();
}

// ---- Building ---------------------------------------------------------------------------------

QVariantList TLRootDockController::dockConfiguration()
{
    if (auto stored = TLDockConfiguration::storedConfiguration()) return *stored;
    resetDockConfiguration();
    return TLDockConfiguration::defaultConfiguration();
}

QVariantList TLRootDockController::dockConfigurationWithDefaultValues(bool defaultValues) const
{
    TLDockConfiguration::Values values;
    // Without a column, or with fewer than two groups in it, the result is the default
    // configuration, the same as when defaults are asked for.
    const auto column = getDockByClassName(kPanelsGroupClassName);
    // The tree was built from a sound configuration, so the column and its two groups are there.
    if (defaultValues || !column || column->childDocks().size() < 2) return TLDockConfiguration::configurationWithValues(values);
    const auto* firstGroup = dynamic_cast<const TLPanelsTabbedController*>(column->childDocks()[0].get());
    const auto* secondGroup = dynamic_cast<const TLPanelsTabbedController*>(column->childDocks()[1].get());
    values.panelsWidth = column->width();
    values.firstGroupHeight = column->childDocks()[0]->height();
    values.secondGroupHeight = column->childDocks()[1]->height();
    // A group that is not a tabbed controller still has its height saved, while its active index
    // stays at the default in values.
    if (firstGroup) values.firstGroupActiveIndex = firstGroup->activeChildIndex();
    if (secondGroup) values.secondGroupActiveIndex = secondGroup->activeChildIndex();
    return TLDockConfiguration::configurationWithValues(values);
}

void TLRootDockController::saveDockConfiguration() const
{
    TLDockConfiguration::storeConfiguration(dockConfigurationWithDefaultValues(false));
}

void TLRootDockController::resetDockConfiguration()
{
    TLDockConfiguration::storeConfiguration(TLDockConfiguration::defaultConfiguration());
    // Writes the settings out immediately, so the reset holds even if the process ends soon after.
    // saveDockConfiguration leaves that step out.
    TLSettings::synchronize();
}

void TLRootDockController::processDocksParent(const QVariantList& docks, TLDockController& parent)
{
    for (qsizetype position = 0; position < docks.size(); ++position) {
        const QVariantMap entry = docks.at(position).toMap();
        const auto dock = createDockWithClassName(entry.value(QStringLiteral("class")).toString());
        // Skips the recursion at the end of the loop too, so the entry's children are left out
        // with it.
        if (!dock) continue;
        if (const QVariant width = entry.value(QStringLiteral("width")); width.isValid()) {
            dock->setWidth(width.toInt());
            // Reads the width back instead of using the entry's number again, so the requested
            // width equals whatever the dock took on. An entry without a width leaves the dock's
            // own; height works the same way.
            dock->setRequestedWidth(dock->width());
        }
        if (const QVariant height = entry.value(QStringLiteral("height")); height.isValid()) {
            dock->setHeight(height.toInt());
            dock->setRequestedHeight(dock->height());
        }
        if (entry.value(QStringLiteral("active")).toBool()) dock->setActive(true);
        // Left-out entries before this one leave no hole.
        parent.dockChildAtIndex(dock, static_cast<int>(std::min<qsizetype>(position, qsizetype(parent.childDocks().size()))));
        // The dock already has its parent here, so each level is attached to the tree before its
        // children are created.
        if (const QVariant children = entry.value(QStringLiteral("array")); children.isValid()) processDocksParent(children.toList(), *dock);
    }
}

// ---- The registry ------------------------------------------------------------------------------

std::shared_ptr<TLDockController> TLRootDockController::createDockWithClassName(const QString& className)
{
    auto dock = TLDockRegistry::createWithClassName(className);
    // Null never enters the array, which lets getDockByClassName and getAllCanvasDocks dereference
    // its elements unchecked.
    if (dock) m_docksArray.push_back(dock);
    return dock;
}

// Undocks, unregisters and then deals with the view, in that order. The dock is still used after
// the erase, so the caller must hold its own shared_ptr and not pass a reference to an element of
// m_docksArray; the callers here pass copies.
void TLRootDockController::removeDock(const std::shared_ptr<TLDockController>& dock)
{
    if (!dock) return;
    if (TLDockController* parent = dock->parentDock()) parent->undockChild(dock.get());
    std::erase(m_docksArray, dock);
    // A canvas dock lives on with its document; any other dock goes with its view.
    if (!std::dynamic_pointer_cast<TLCanvas2Controller>(dock) && dock->view()) dock->view()->deleteLater();
}

void TLRootDockController::removeDockWithClassName(const QString& className) { removeDock(getDockByClassName(className)); }

bool TLRootDockController::doesDockExistsWithClassName(const QString& className) const { return getDockByClassName(className) != nullptr; }

std::shared_ptr<TLDockController> TLRootDockController::getDockByClassName(const QString& className) const
{
    // With several docks of one class the earliest registered wins.
    const auto found = std::find_if(m_docksArray.begin(), m_docksArray.end(),
                                    [&className](const auto& dock) { return TLDockRegistry::classNameOf(*dock) == className; });
    return found == m_docksArray.end() ? nullptr : *found;
}

std::vector<std::shared_ptr<TLCanvas2Controller>> TLRootDockController::getAllCanvasDocks() const
{
    std::vector<std::shared_ptr<TLCanvas2Controller>> canvases;
    for (const auto& dock : m_docksArray) {
        // Compares the exact type, so subclasses are left out, whereas removeDock and canvasDock
        // accept them through their dynamic casts.
        if (typeid(*dock) == typeid(TLCanvas2Controller)) canvases.push_back(std::static_pointer_cast<TLCanvas2Controller>(dock));
    }
    return canvases;
}

// ---- The canvas area ----------------------------------------------------------------------------

void TLRootDockController::addCanvasDock(std::shared_ptr<TLDockController> dock)
{
    if (!dock) return;
    int index = 0;
    if (const auto space = getDockByClassName(kCanvasSpaceClassName)) {
        if (space == dock) return;
        // The index has to be read before the removal, which takes the old dock out of the row.
        // With the space at index 2 the new dock also goes in at 2, and the docks to its right
        // keep their places. A negative index, from a space that is not in the row, becomes 0.
        index = std::max(getIndexOfChild(space.get()), 0);
        removeDock(space);
    } else {
        bool alreadyInPlace = false;
        // Iterates over a copy, so removeDock may shorten m_docksArray meanwhile. Canvas docks
        // that are registered but not docked are passed over.
        for (const auto& canvas : getAllCanvasDocks()) {
            if (!canvas->isDocked()) continue;
            index = getIndexOfChild(canvas.get());
            if (canvas == dock) alreadyInPlace = true;
            else removeDock(canvas);
        }
        if (alreadyInPlace) return;
    }
    // Registered before it is docked, because the move on the next line empties the pointer.
    m_docksArray.push_back(dock);
    dockChildAtIndex(std::move(dock), index);
}

std::shared_ptr<TLDockController> TLRootDockController::canvasDock() const
{
    const auto found = std::find_if(childDocks().begin(), childDocks().end(), [](const auto& child) {
        // Looks at what stands in the row now, so a registered canvas dock that is not docked is
        // never returned.
        return dynamic_cast<const TLCanvasSpaceController*>(child.get()) || dynamic_cast<const TLCanvas2Controller*>(child.get());
    });
    return found == childDocks().end() ? nullptr : *found;
}

void TLRootDockController::showPanelsGroup(bool shown)
{
    if (const auto panels = getDockByClassName(kPanelsGroupClassName)) panels->setHidden(!shown);
    // Hiding a dock only marks it; the layout pass gives the change its effect on the other docks.
    layoutDocks();
}

void TLRootDockController::separatorDidEndDragging()
{
    // Done once at the end of a drag instead of at each offset. With no active canvas there is
    // nothing to update.
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->updateCanvasFrame();
}
