// The tool's sub-objects (brush, colour, pattern, gradient), its dictionary form and the limits
// it puts on its brush.

#include "engine/tools/TavTool.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavBrushQuickChangesLibrary.h"
#include "engine/tools/TavToolBrushLimits.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavPatternPresetItem.h"

namespace {

// One count shared by all tools, not one per tool. It is a count and not a flag so that transfers
// can nest: a copy inside a read takes it from 1 to 2 and back to 1, and the outer read is still
// marked.
int& subObjectTransfers()
{
    static int transfers = 0;
    return transfers;
}

}  // namespace

// Sub-objects handed over by a read or a copy are stored as they are: no recent-brush update,
// no quick changes, no change report.
class TavTool::SubObjectTransfer {
public:
    // The destructor undoes the increment, also on an early return or an exception. Copying is
    // deleted because a copy would decrement without having incremented.
    SubObjectTransfer() { ++subObjectTransfers(); }
    ~SubObjectTransfer() { --subObjectTransfers(); }
    SubObjectTransfer(const SubObjectTransfer&) = delete;
    SubObjectTransfer& operator=(const SubObjectTransfer&) = delete;
};

bool TavTool::isTransferringSubObjects() { return subObjectTransfers() > 0; }

void TavTool::commonInit()
{
    TavPresetTool::commonInit();
    resetFavouritePresetIdentifier();
}

void TavTool::buildProperties()
{
    TavPresetTool::buildProperties();
    // The gradient is a slot of the options, so that a gradient button of the options bar binds to it.
    // The slot holds no nil: a tool made without a dictionary gets the default gradient when asked.
    if (needsGradient()) {
        // Passing false refuses nil, which is why the getter below creates a gradient when none is
        // held.
        properties()->addObjectNamedNilAllowed(QStringLiteral("gradient"), false);
        registerObjectAccessors(
            QStringLiteral("gradient"),
            [this] {
                // The default is stored, not just returned, so later reads give the same object.
                // Marking it as a transfer keeps a mere read from counting as a user's change.
                if (!gradientItem()) {
                    const SubObjectTransfer transfer;
                    setGradientItem(TavGradientPresetItem::defaultGradient());
                }
                return std::static_pointer_cast<TavPropertyObject>(gradientItem());
            },
            [this](const std::shared_ptr<TavPropertyObject>& object) {
                // Null or an object of another class fails the cast and is ignored; setGradient()
                // handles a repeated gradient and the report.
                if (const auto gradient = std::dynamic_pointer_cast<TavGradientPresetItem>(object)) setGradient(gradient);
            });
    }
    if (symmetryAllowed()) buildSymmetryProperties();
}

void TavTool::addBrushSlot()
{
    properties()->addObjectNamedNilAllowed(QStringLiteral("brush"), false);
    registerObjectAccessors(
        QStringLiteral("brush"),
        [this] {
            if (!brushItem()) {
                const SubObjectTransfer transfer;
                setBrushItem(TavBrushPresetItem::defaultBrush());
            }
            return std::static_pointer_cast<TavPropertyObject>(brushItem());
        },
        [this](const std::shared_ptr<TavPropertyObject>& object) {
            const auto brush = std::dynamic_pointer_cast<TavBrushPresetItem>(object);
            // The comparison is by pointer: the same brush again leaves the favourite preset
            // identifier alone, while a separate brush with equal values counts as a change.
            if (!brush || brush == brushItem()) return;
            resetFavouritePresetIdentifier();
            setBrushItem(brush);
            objectChanged(QStringLiteral("brush"));
        });
}

void TavTool::addColorSlot()
{
    properties()->addObjectNamedNilAllowed(QStringLiteral("color"), false);
    registerObjectAccessors(
        QStringLiteral("color"),
        [this] {
            if (!colorItem()) {
                const SubObjectTransfer transfer;
                setColorItem(TavColorPresetItem::blackColor());
            }
            return std::static_pointer_cast<TavPropertyObject>(colorItem());
        },
        [this](const std::shared_ptr<TavPropertyObject>& object) {
            const auto color = std::dynamic_pointer_cast<TavColorPresetItem>(object);
            // Unlike a new brush, a new colour does not reset the favourite preset identifier
            // here.
            if (color && color != colorItem()) setColorItem(color);
        });
}

void TavTool::readDictionary(const QVariantMap& dictionary)
{
    {
        // The inner block ends the transfer before the steps below, so they run as ordinary
        // changes unless an outer transfer is still open.
        const SubObjectTransfer transfer;
        TavPresetTool::readDictionary(dictionary);
    }
    // Done only for a brush the dictionary brought, and before missing objects are attached, so a
    // default brush supplied afterwards does not pass through here.
    if (needsBrush() && dictionary.contains(QStringLiteral("brush")) && brushItem())
        TavBrushQuickChangesLibrary::sharedInstance()->updateSliderValueStopsForBrush(brushItem());
    attachNecessaryObjects();
    // The limits come last because the brush may only just have been attached.
    updateFlowPropertyMaximumValueWithQuiet(true);
    updateSizePropertyMaximumValueWithQuiet(true);
}

// Fills only slots that the tool needs and that are empty, so it can be called repeatedly without
// replacing anything already chosen.
void TavTool::attachMissingSubObjects()
{
    const SubObjectTransfer transfer;
    if (needsBrush() && !brushItem()) setBrushItem(TavBrushPresetItem::defaultBrush());
    if (needsColor() && !colorItem()) setColorItem(TavColorPresetItem::blackColor());
    if (needsPattern() && !patternItem()) setPatternItem(TavPatternPresetItem::defaultPattern());
    if (needsGradient() && !gradientItem()) setGradientItem(TavGradientPresetItem::defaultGradient());
}

void TavTool::attachNecessaryObjects()
{
    attachMissingSubObjects();
    // A class name of "TavBlurTool" loses "Tav" and then "Tool", which leaves "Blur". A name that
    // is already set is kept.
    if (name().isEmpty()) setNameQuiet(className().remove(QStringLiteral("Tav")).remove(QStringLiteral("Tool")));
}

QVariantMap TavTool::dictionaryValue()
{
    // Writing can change the tool: defaults are attached first so that the dictionary is built
    // with the needed sub-objects in place. That is why this method is not const.
    attachMissingSubObjects();
    return TavPresetTool::dictionaryValue();
}

std::shared_ptr<TavPresetItem> TavTool::copy() const
{
    // The mark lasts until the base class has finished the copy and the result is ready to return.
    const SubObjectTransfer transfer;
    return TavPresetTool::copy();
}

void TavTool::setPattern(const std::shared_ptr<TavPresetItem>& pattern)
{
    if (pattern == patternItem()) return;
    resetFavouritePresetIdentifier();
    setPatternItem(pattern);
    objectChanged(QStringLiteral("pattern"));
}

void TavTool::setGradient(const std::shared_ptr<TavPresetItem>& gradient)
{
    if (gradient == gradientItem()) return;
    resetFavouritePresetIdentifier();
    setGradientItem(gradient);
    objectChanged(QStringLiteral("gradient"));
}

void TavTool::replaceColorItem(std::shared_ptr<TavColorPresetItem>& held, std::shared_ptr<TavColorPresetItem> color)
{
    // Null is refused, so a held colour can be replaced but not cleared through here.
    if (!color || color == held) return;
    held = std::move(color);
    // During a read or copy the count is above 0, so the colour is stored without a report.
    if (!isTransferringSubObjects()) objectChanged(QStringLiteral("color"));
}

void TavTool::objectChanged(const QString& key)
{
    TavPresetTool::objectChanged(key);
    // A dot cursor is invalidated with each reported change; a colour stored during a transfer
    // skips this as well.
    if (cursorType() == toolcursor::kDot) invalidateCursor();
}

void TavTool::updateFlowPropertyMaximumValueWithQuiet(bool quiet)
{
    if (const auto brush = toolBrush()) toolbrushlimits::limitFlowWithQuiet(*brush, quiet);
}

void TavTool::updateSizePropertyMaximumValueWithQuiet(bool quiet)
{
    // The brush is limited against this tool's own maxStampSize(), and only if the tool needs a
    // brush; the flow limit above asks only whether there is one.
    const auto brush = toolBrush();
    if (needsBrush() && brush) toolbrushlimits::limitTipSizeWithQuiet(*brush, maxStampSize(), quiet);
}
