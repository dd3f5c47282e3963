/*
 * Wraps an editing session around the base tool's life cycle and, for the adjustment kinds, relays
 * names, pointer events and preview switches to the adjustment being edited. That adjustment is
 * asked for again in each call and never stored here, so a tool follows an edit that starts or
 * ends between two calls. Whatever finds no image or no adjustment falls back to a neutral answer
 * or does nothing.
 */
#include "engine/tools/TavSessionHostTool.h"

#include "engine/canvas/TavEvent.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/layers/TavMerger.h"
#include "engine/tools/TavToolHandle.h"

std::shared_ptr<TavImage3> TavSessionHostTool::activeImage() { return TavDocumentControllerInterface::currentActiveImage(); }

// The answer is a reference, so the case without an edited object needs a pointer that outlives
// the call: the static null one. Callers have to expect null.
const std::shared_ptr<TavProperties>& TavSessionHostTool::propertiesOf(const std::shared_ptr<TavMerger>& edited)
{
    // The edited object lives in the image's graph while its edit runs, and so do its parameters.
    static const std::shared_ptr<TavProperties> none;
    return edited ? edited->properties() : none;
}

void TavSessionHostTool::activate()
{
    TavTool::activate();
    // Runs after the base has activated; without an active image the tool is active but no session
    // opens.
    if (const auto image = activeImage()) openSession(*image);
}

QVariantMap TavSessionHostTool::dictionaryValue()
{
    QVariantMap dictionary = TavTool::dictionaryValue();
    dictionary.insert(QStringLiteral("name"), TavPresetItem::name());
    return dictionary;
}

std::shared_ptr<TavPresetItem> TavSessionHostTool::copy() const
{
    auto item = TavTool::copy();
    item->setNameQuiet(TavPresetItem::name());
    return item;
}

void TavSessionHostTool::deactivate()
{
    if (const auto image = activeImage()) closeSession(*image);
    TavTool::deactivate();
}

QString TavAdjustmentHostTool::name() const
{
    const auto adjustment = editedAdjustment();
    return adjustment ? adjustment->adjustmentName() : QStringLiteral("???");
}

const std::shared_ptr<TavProperties>& TavAdjustmentHostTool::properties() const { return propertiesOf(propertiesOwner()); }

QString TavAdjustmentHostTool::controllerName() const
{
    const auto adjustment = editedAdjustment();
    return adjustment ? adjustment->controllerName() : QString();
}

void TavAdjustmentHostTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto adjustment = editedAdjustment();
    if (adjustment && event) adjustment->beginWithEvent(event, event->location());
}

void TavAdjustmentHostTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto adjustment = editedAdjustment();
    if (adjustment && event) adjustment->moveWithEvent(event, event->location());
}

void TavAdjustmentHostTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto adjustment = editedAdjustment();
    if (adjustment && event) adjustment->endWithEvent(event, event->location());
}

void TavAdjustmentHostTool::hidePreview()
{
    if (const auto adjustment = editedAdjustment()) {
        // Switched before the redraw, which would otherwise still show the effect.
        adjustment->hidePreview();
        redrawPreview(adjustment->adjustmentNode(), *adjustment);
    }
}

void TavAdjustmentHostTool::showPreview()
{
    if (const auto adjustment = editedAdjustment()) {
        adjustment->showPreview();
        redrawPreview(adjustment->adjustmentNode(), *adjustment);
    }
}

std::shared_ptr<TavHandle> TavAdjustmentHostTool::addHandle(TavHandleShape shape, const std::weak_ptr<TavHandleDelegate>& delegate)
{
    return TavToolHandle::addToTool(*this, shape, delegate);
}
