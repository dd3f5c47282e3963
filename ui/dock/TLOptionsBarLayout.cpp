/*
 * Fills a horizontal row with the controls of an options bar, tagging property controls with their
 * key and action buttons with their action name. addToolOptions passes the properties of the bar's
 * tool to addOptions, which looks at each property and picks addPopUp, addCheckBox or addField.
 * Widgets stand in the row in the order of the calls, so callers add them from left to right. The
 * object is only a handle: the widgets belong to the view, which the caller takes through view().
 */
#include "ui/dock/TLOptionsBarLayout.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavTool.h"
#include "ui/controls/TLActionButton.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLCheckBoxBox.h"
#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLPopUpButtonBox.h"
#include "ui/controls/TLPropertyObjectButton.h"
#include "ui/controls/TLSegmentControl.h"
#include "ui/controls/TLStepper.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextFieldStepperBox.h"
#include "ui/controls/TLViewRegistry.h"
#include "ui/dock/TLToolOptions2Controller.h"

#include <QHBoxLayout>

namespace {
// The boxes are made at their nominal height; the row centres them in the bar. Captions, fields
// and pop-ups start at no width: each box widens them to their text once it is bound.
constexpr int kBoxHeight = 30;
constexpr int kCaptionWidth = 1;
constexpr int kFieldWidth = 20;
constexpr int kPopUpWidth = 30;
constexpr int kSegmentWidth = 150;
}  // namespace

// The top view is made without a parent, so whoever takes it from view() must place or delete it.
// Only this view gets the fixed bar height; a group's view does not.
TLOptionsBarLayout::TLOptionsBarLayout() : TLOptionsBarLayout(new QWidget) { m_view->setFixedHeight(kBarHeight); }

TLOptionsBarLayout::TLOptionsBarLayout(QWidget* view) : m_view(view)
{
    // The layout installs itself on the view, so the view must not have a layout yet.
    m_row = new QHBoxLayout(view);
    m_row->setContentsMargins(6, 0, 6, 0);
    m_row->setSpacing(4);
}

TLOptionsBarLayout::FieldControls TLOptionsBarLayout::addField(const QString& key, const QString& caption)
{
    // The box starts 1 + 52 + 20 = 73 wide.
    auto* box = new TLTextFieldStepperBox(QRect(0, 0, kCaptionWidth + 52 + kFieldWidth, kBoxHeight), m_view);
    box->setLabelWidth(kCaptionWidth);
    box->setLabelString(caption);
    box->setPropertyName(key);
    m_row->addWidget(box);
    // The cast is unchecked and relies on the box making its label a TLDragLabel.
    return {static_cast<TLDragLabel*>(box->label()), box->textField(), box->stepper(), box};
}

TLPopUpButton2* TLOptionsBarLayout::addPopUp(const QString& key, const QString& caption)
{
    auto* box = new TLPopUpButtonBox(QRect(0, 0, kCaptionWidth + 20 + kPopUpWidth, kBoxHeight), m_view);
    box->setLabelWidth(kCaptionWidth);
    box->setLabelString(caption);
    box->setPropertyName(key);
    m_row->addWidget(box);
    return box->popupButton();
}

TLCheckBox* TLOptionsBarLayout::addCheckBox(const QString& key, const QString& caption)
{
    auto* box = new TLCheckBoxBox(QRect(0, 0, kCaptionWidth + 50, kBoxHeight), m_view);
    box->setLabelWidth(kCaptionWidth);
    box->setLabelString(caption);
    box->setPropertyName(key);
    m_row->addWidget(box);
    return box->checkbox();
}

TLSegmentControl* TLOptionsBarLayout::addSegments(const QString& key)
{
    auto* segments = new TLSegmentControl(m_view, TLControlSize::Small);
    segments->setPropertyName(key);
    // There is no box around this control to widen it, so it keeps this size whatever its number
    // of segments.
    segments->setFixedSize(kSegmentWidth, 18);
    m_row->addWidget(segments);
    return segments;
}

void TLOptionsBarLayout::addOptions(const std::shared_ptr<TavProperties>& properties, const std::vector<TLBarOption>& options)
{
    for (const TLBarOption& option : options) {
        const QString key = QString::fromLatin1(option.key);
        // A missing set and a missing key both give null, which passes the two property tests
        // below and ends in a field.
        const auto property = properties && properties->hasPropertyForKey(key) ? properties->propertyForKey(key) : nullptr;
        // The option's own caption wins, then a title that is not empty, then the key. An option
        // {"mode"} whose property has an empty title is captioned "mode".
        const QString caption = option.caption                              ? QString::fromLatin1(option.caption)
                                : property && !property->title().isEmpty() ? property->title()
                                                                           : key;
        // The option list is tested first, so a property that has one becomes a pop-up even if its
        // range is 0 to 1.
        if (property && property->dataObj()) {
            addPopUp(key, caption);
        } else if (property && property->minimumValue() == 0 && property->maximumValue() == 1 && property->conversionFactor() == 1) {
            // The factor counts as well as the range: a property from 0 to 1 with a conversion
            // factor of 100 is not a switch and gets a field.
            addCheckBox(key, caption);
        } else {
            addField(key, caption);
        }
    }
}

void TLOptionsBarLayout::addToolOptions(const TLToolOptions2Controller& bar, const std::vector<TLBarOption>& options)
{
    // The tool must be set on the bar before its layout is built; without one every option becomes
    // a field.
    addOptions(bar.tool() ? bar.tool()->properties() : nullptr, options);
}

QWidget* TLOptionsBarLayout::addObjectButton(const QString& className, const QString& key, const QSize& size)
{
    auto* button = TLViewRegistry::createRequiredWithClassNameFrame<TLPropertyObjectButton>(className, QRect(QPoint(), size), m_view);
    button->setPropertyName(key);
    // The row sets the geometry of its widgets, so the frame given at creation would not last; the
    // fixed size does.
    button->setFixedSize(size);
    m_row->addWidget(button);
    return button;
}

void TLOptionsBarLayout::addToolColorButton(const TLToolOptions2Controller& bar)
{
    const auto tool = bar.tool();
    // A bar without a tool gets no button either, so builders can call this without checking
    // first.
    if (tool && tool->needsColor() && !tool->separatedColor()) addObjectButton(QStringLiteral("TLColorButton"), QStringLiteral("color"), QSize(28, 24));
}

TLButton* TLOptionsBarLayout::addActionButton(const QString& title, const QString& actionName)
{
    auto* button = new TLActionButton(m_view, TLControlSize::Small);
    button->setText(title);
    button->setActionName(actionName);
    m_row->addWidget(button);
    return button;
}

TLButton* TLOptionsBarLayout::addButton(const QString& title, Click clicked)
{
    auto* button = new TLButton(m_view, TLControlSize::Small);
    button->setText(title);
    // The button is also the context of the connection, so the captured pointer is not used after
    // the button is gone. The function must not be empty, since calling an empty std::function
    // throws.
    QObject::connect(button, &QAbstractButton::clicked, button, [button, clicked = std::move(clicked)] { clicked(button); });
    m_row->addWidget(button);
    return button;
}

TLOptionsBarLayout TLOptionsBarLayout::addGroup(const QString& name)
{
    auto* group = new QWidget(m_view);
    group->setObjectName(name);
    m_row->addWidget(group);
    TLOptionsBarLayout inner(group);
    // Without this the group's controls would stand another 6 points in at both ends.
    inner.m_row->setContentsMargins(0, 0, 0, 0);
    // The copy refers to the same view and row, so the caller can fill the group through it and
    // then drop it.
    return inner;
}

void TLOptionsBarLayout::addSpacing(int points) { m_row->addSpacing(points); }

// Each stretch has factor 1, so two of them in a row share the spare width equally.
void TLOptionsBarLayout::addStretch() { m_row->addStretch(1); }
