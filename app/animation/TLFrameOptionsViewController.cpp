/*
 * Lays out the popover's controls and keeps the duration stepper in line with the always-visible
 * flag of the layer being edited. configureWithMerger supplies that layer and binds the controls
 * to its properties; until then the buttons just run the completion. Later value changes come back
 * through the default notification centre to propertyValueChanged, which reads the flag from the
 * layer held here. The layer is held weakly, so the handlers lock it first and skip the layer work
 * when it has gone.
 */
#include "app/animation/TLFrameOptionsViewController.h"

#include "app/animation/TLAnimationPopoverRows.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "model/documentmodel/TLDocumentController.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLCheckBoxBox.h"
#include "ui/controls/TLTextFieldStepperBox.h"

#include <QHBoxLayout>

TLFrameOptionsViewController::TLFrameOptionsViewController(QWidget* parent) : QWidget(parent)
{
    using namespace animation_popover;
    const auto text = [](const char* source) { return TavLocalization::tr("Layers", source); };
    QVBoxLayout* rows = makeRows(*this);
    m_frameDurationStepperBox = addRow<TLTextFieldStepperBox>(*rows, TavMerger::kAnimationFrameDurationKey, text("Frame Duration:"));
    addRow<TLCheckBoxBox>(*rows, TavMerger::kAnimationAlwaysVisibleKey, text("Always Visible:"));
    auto* buttons = new QHBoxLayout;
    rows->addLayout(buttons);
    // Takes the action as a member pointer, so both buttons share one set-up. Passing this as the
    // connection's context ends the connection with the widget.
    const auto button = [this, buttons](const char* title, void (TLFrameOptionsViewController::*action)()) {
        auto* made = new TLButton(this, TLControlSize::Small);
        made->setText(TavLocalization::tr("Layers", title));
        made->setBezelStyle(TLButton::BezelStyle::RegularSquare);
        made->setFixedSize(100, 22);
        connect(made, &QAbstractButton::clicked, this, [this, action] { (this->*action)(); });
        buttons->addWidget(made);
        return made;
    };
    m_removeButton = button("Remove", &TLFrameOptionsViewController::didSelectRemoveAction);
    m_duplicateButton = button("Duplicate", &TLFrameOptionsViewController::didSelectDuplicateAction);
    // The token stands in for the widget as the observer. No object is named, so property changes
    // of other layers arrive here too.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_observerToken),
        [this](const TavNotification& notification) {
            if (const auto property = notification.object<TavProperty>()) propertyValueChanged(*property);
        },
        TavPropertyValueChangedNotification);
}

// The registered lambda holds a bare this, so it has to be unregistered before the widget goes.
TLFrameOptionsViewController::~TLFrameOptionsViewController()
{
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken));
}

void TLFrameOptionsViewController::configureWithMerger(const std::shared_ptr<TavMerger>& merger)
{
    m_merger = merger;
    if (!merger) return;
    merger->properties()->configureView(this);
    // propertyValueChanged runs on changes alone, so a layer already marked always visible needs
    // its stepper disabled here.
    m_frameDurationStepperBox->setEnabled(!merger->properties()->boolForKey(TavMerger::kAnimationAlwaysVisibleKey));
}

void TLFrameOptionsViewController::didSelectRemoveAction()
{
    // The local shared pointer keeps the layer alive through its own deletion.
    const auto layer = merger();
    const auto image = TLDocumentController::sharedDocumentController()->activeImage();
    if (image && layer) image->layers().deleteLayer(layer);
    runCompletion();
}

void TLFrameOptionsViewController::didSelectDuplicateAction()
{
    const auto layer = merger();
    const auto image = TLDocumentController::sharedDocumentController()->activeImage();
    if (image && layer) image->layers().duplicateLayer(layer);
    runCompletion();
}

void TLFrameOptionsViewController::runCompletion()
{
    if (m_actionCompletionBlock) m_actionCompletionBlock();
}

void TLFrameOptionsViewController::propertyValueChanged(const TavProperty& property)
{
    // Writing the duration below concerns another key, so a notice of that write stops here and
    // cannot loop.
    if (property.propertiesKey() != TavMerger::kAnimationAlwaysVisibleKey) return;
    const auto layer = merger();
    if (!layer) return;
    auto& properties = *layer->properties();
    const bool alwaysVisible = properties.boolForKey(TavMerger::kAnimationAlwaysVisibleKey);
    if (alwaysVisible) properties.setFloatForKey(1, TavMerger::kAnimationFrameDurationKey);
    m_frameDurationStepperBox->setEnabled(!alwaysVisible);
    // Configures the controls again after the write, so that they start from a duration of 1.
    properties.configureView(this);
}
