/*
 * Ties a pop-up menu to one of two sources: a numeric property, whose value is matched against
 * item tags, or a named string object in a property set, matched against item titles. Configuring
 * fills the menu, selects the current entry and connects the menu's signals; choosing an item then
 * runs buttonAction, which writes back. At most one of m_property and m_properties is set, and the
 * other methods test them to tell which binding is active. While m_menuOpen is set, highlighted
 * items go out as temporary values and change notifications are ignored. Sizing and painting share
 * the rectangle and font methods, so the two agree.
 */
#include "ui/controls/TLPopUpButton2.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavStringObject.h"
#include "platform/TavException.h"
#include "platform/TavLocalization.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavTypeName.h"
#include "ui/controls/TLControlBox.h"
#include "ui/controls/TLThemeDrawing.h"
#include "ui/controls/TLThemeFont.h"
#include "util/TavColorAdditions.h"
#include "util/TavResources.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// The title's cell leaves room for the arrow on the right.
constexpr double kTitleInset = 4;
// Counted on both sides of the arrow, so the title gives up the image's width plus 8.
constexpr double kArrowMargin = 4;
}  // namespace

TLPopUpButton2::TLPopUpButton2(QWidget* parent, TLControlSize size)
    : TLPlatformPopUpButton(parent), m_controlSize(size), m_arrowImage(TavResources::imageNamed(QStringLiteral("PopUpArrowSmall")))
{
    // A click on the button leaves the keyboard focus with the widget that has it.
    setFocusPolicy(Qt::NoFocus);
}

// The registered handler captures this, so the registration must not outlive the button.
TLPopUpButton2::~TLPopUpButton2() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

void TLPopUpButton2::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto center = TavNotificationCenter::defaultCenter();
    const TavObjectRef self(this);
    // Dropping the earlier registration first keeps a rebind from leaving two, and leaves none for
    // an object slot.
    center->removeObserverNameObject(self, TavPropertyValueChangedNotification, {});
    if (const auto* slot = std::get_if<TLObjectSlotBinding>(&configuration)) {
        removeAllItems();
        // Runs before the new slot is stored, so an override cannot yet read it through
        // boundProperties or boundObjectName.
        loadItems();
        m_property.reset();
        m_properties = slot->properties;
        m_objectName = slot->objectName;
        finishBinding();
        return;
    }
    const auto& property = std::get<std::shared_ptr<TavProperty>>(configuration);
    if (!property) return;
    m_property = property;
    m_properties.reset();
    m_objectName.clear();
    // The items must exist before finishBinding, which selects among them by tag.
    loadOptionsOfProperty();
    setToolTip(TavModifierFlags::displayText(m_property->toolTipName()));
    // No object is named here, so propertyValueChanged itself checks which property the
    // notification is about.
    center->addObserverSelectorNameObject(self, [this](const TavNotification& n) { propertyValueChanged(n); },
                                          TavPropertyValueChangedNotification);
    finishBinding();
}

// Without a container the present items stay as they are. With a container but no current group
// the menu ends up empty and the result is still true.
bool TLPopUpButton2::loadOptionsOfProperty()
{
    const auto container = m_property->dataObj();
    if (!container) return false;
    removeAllItems();
    const auto group = container->currentGroup();
    if (!group) return true;
    const double minimum = m_property->minimumValue();
    const double maximum = m_property->maximumValue();
    for (const auto& item : group->items()) {
        const auto option = std::dynamic_pointer_cast<TavPresetKeyNumberItem>(item);
        // An option without a number cannot be chosen.
        if (option && !option->hasNumber()) continue;
        const qint32 tag = item->uniqId();
        // A negative id makes a separator whatever the range is. With a range of 0 to 3, the ids
        // 0, -1, 2, 5 give an item, a separator and an item; 5 is dropped.
        if (tag < 0) {
            addSeparator();
        } else if (tag >= minimum && tag <= maximum) {
            addItemWithTitle(option ? TavLocalization::tr("Presets", option->key()) : item->name());
            // The tag carries the value because the index cannot: with a range of 2 to 4 the first
            // item has index 0 but tag 2.
            setTagOfItem(lastItem(), tag);
        }
    }
    // Undoes the disabling done by clearItems.
    setEnabled(true);
    return true;
}

void TLPopUpButton2::finishBinding()
{
    updateSelectedItem();
    setAction([this] { buttonAction(); });
    // This runs on each successful configure; the unique connections keep a rebind from calling
    // the handlers twice.
    connect(menu(), &QMenu::aboutToShow, this, &TLPopUpButton2::menuWillOpen, Qt::UniqueConnection);
    connect(menu(), &QMenu::aboutToHide, this, &TLPopUpButton2::menuDidClose, Qt::UniqueConnection);
    connect(menu(), &QMenu::hovered, this, &TLPopUpButton2::menuWillHighlightItem, Qt::UniqueConnection);
    // The options are known now: the box makes room for the longest.
    updateGeometry();
    TLControlBox::partContentChanged(this);
}

// typeid(*this) yields the dynamic type, so the message names the subclass that lacks an override.
void TLPopUpButton2::loadItems() { throw TavUnimplemented("loadItems: in " + demangledTypeName(typeid(*this)).toStdString()); }

void TLPopUpButton2::clearItems()
{
    removeAllItems();
    setEnabled(false);
}

// The property's value is cut to a whole number, so 2.7 looks for tag 2. For an object slot, a
// missing string clears the selection and an unknown title falls back to the first item; this
// method itself writes nothing to the slot.
void TLPopUpButton2::updateSelectedItem()
{
    if (m_property) {
        // A value that no item has leaves the selection as it is.
        selectItemWithTag(int(m_property->value()));
        return;
    }
    if (numberOfItems() == 0 || !m_properties) return;
    const auto object = std::dynamic_pointer_cast<TavStringObject>(m_properties->objectNamed(m_objectName));
    if (!object) {
        selectItem(nullptr);
    } else if (!selectItemWithTitle(object->string())) {
        selectItemAtIndex(0);
    }
}

// The write runs before this returns, which is why callers may capture their locals by reference.
template<class Write>
void TLPopUpButton2::writeInGesture(Write write)
{
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    manager.controlGestureStartedOrContinued();
    write();
    manager.controlGestureEnded();
}

void TLPopUpButton2::buttonAction()
{
    if (m_property) {
        const auto set = m_property->properties();
        if (!set || !selectedItem()) return;
        const int tag = tagOfItem(selectedItem());
        // The tag travels as a float, which is exact for whole numbers up to 16777216.
        writeInGesture([&] { set->setFloatForKey(float(tag), m_property->propertiesKey()); });
    } else if (m_properties && selectedItem()) {
        m_properties->setObjectWithName(TavStringObject::create(titleOfSelectedItem()), m_objectName);
    }
}

void TLPopUpButton2::propertyValueChanged(const TavNotification& notification)
{
    if (!m_property || notification.object<TavProperty>() != m_property || m_menuOpen) return;
    updateSelectedItem();
}

void TLPopUpButton2::menuWillOpen()
{
    m_menuOpen = true;
    if (m_property && m_property->allowUsingTempValue()) m_property->setUseTempValue(true);
}

void TLPopUpButton2::menuWillHighlightItem(QAction* item)
{
    // An item without text, such as a plain separator, has no value to preview.
    if (!m_property || !m_property->allowUsingTempValue() || !item || item->text().isEmpty()) return;
    const auto set = m_property->properties();
    if (!set) return;
    writeInGesture([&] { set->setTempValueForKey(float(tagOfItem(item)), m_property->propertiesKey()); });
}

void TLPopUpButton2::menuDidClose()
{
    // Cleared first, so that a notification sent during the update below reaches the selection
    // again.
    m_menuOpen = false;
    if (!m_property || !m_property->allowUsingTempValue()) return;
    m_property->setUseTempValue(false);
    if (const auto set = m_property->properties()) writeInGesture([&] { set->updateValueForKey(m_property->propertiesKey()); });
}

// In bounds 200 by 22 the small face is 194 by 16 at (3, 2), and the regular one 200 by 18 at (0,
// 2). Only the height enters the y, so callers pass bounds that start at y 0.
QRectF TLPopUpButton2::drawingRectForBounds(const QRectF& bounds) const
{
    if (m_controlSize == TLControlSize::Small) return {bounds.x() + 3, (bounds.height() - 16) / 2 - 1, bounds.width() - 6, 16};
    return {bounds.x(), (bounds.height() - 18) / 2, bounds.width(), 18};
}

// Expects the face, not the whole widget. With an arrow 10 wide the cell loses 4 on the left and
// 18 on the right. The colour is left empty because only the font is read.
QRectF TLPopUpButton2::titleRectForBounds(const QRectF& bounds) const
{
    const double arrowRoom = m_arrowImage.width() + 2 * kArrowMargin;
    const QRectF cell = bounds.adjusted(kTitleInset, 0, -arrowRoom, 0);
    const double lift = m_controlSize == TLControlSize::Small ? 1 : 2;
    return themedrawing::centredTitleRect(cell, titleOfSelectedItem(), attributedTitleWithColor({}).font, lift);
}

QSize TLPopUpButton2::sizeHint() const
{
    const QFontMetricsF metrics(attributedTitleWithColor({}).font);
    double widest = 0;
    for (const QAction* item : itemArray())
        if (!item->isSeparator()) widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    // The width of 1000 is only a probe: it cancels out below, leaving the 6 that a small face is
    // inset, or 0 for a regular one.
    const QRectF bounds(0, 0, 1000, TLPlatformPopUpButton::sizeHint().height());
    // What the face and the title rectangle leave of the bounds, on both sides together.
    const QRectF face = drawingRectForBounds(bounds);
    const double chrome = bounds.width() - face.width() + kTitleInset + m_arrowImage.width() + 2 * kArrowMargin;
    // For a small button with an arrow 10 wide the chrome is 6 + 4 + 10 + 8 = 28, so a title of
    // 80.3 gives 109 + 2 = 111.
    return {int(std::ceil(widest + chrome)) + 2, TLPlatformPopUpButton::sizeHint().height()};
}

void TLPopUpButton2::setLineBreakMode(Qt::TextElideMode mode)
{
    m_lineBreakMode = mode;
    // A repaint is enough, since sizeHint does not depend on the mode.
    update();
}

TLTextAttributes TLPopUpButton2::attributedTitleWithColor(const QColor& color) const
{
    const double size = m_controlSize == TLControlSize::Small ? 11 : 13;
    return {TLThemeFont::fontWithNameSize(QStringLiteral("HelveticaNeue"), size), color, Qt::AlignHCenter, 0, m_lineBreakMode};
}

void TLPopUpButton2::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = themedrawing::integralRect(drawingRectForBounds(QRectF(rect())));
    themedrawing::fillRoundedRect(painter, face, themedrawing::kFaceRadius, themedrawing::themeColor(color::tavloraDarkGrayColor()));
    if (selectedItem())
        themedrawing::drawTitle(painter, titleRectForBounds(face), titleOfSelectedItem(),
                                attributedTitleWithColor(themedrawing::themeColor(color::tavloraLightGrayColor())));
    // The y halves the face's top along with the rest and then adds 1, which is the exact centre
    // when that top is 2, as in a row 22 high.
    const QPointF arrowOrigin(face.x() + face.width() - m_arrowImage.width() - kArrowMargin,
                              (face.y() + face.height() - m_arrowImage.height()) / 2 + 1);
    themedrawing::drawImageAt(painter, arrowOrigin, m_arrowImage);
}
