/*
 * Holds the edited colour and has its property set configure this panel's controls whenever a
 * colour is set; a null colour is stored and configures nothing. Painting fills just the exposed
 * rectangle.
 */
#include "ui/presets/TLColorEditorView.h"

#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"
#include "util/TavColorAdditions.h"

#include <QPaintEvent>
#include <QPainter>

TLColorEditorView::TLColorEditorView(QWidget* parent) : QWidget(parent) {}

void TLColorEditorView::setEditedColor(const std::shared_ptr<TavColorPresetItem>& color)
{
    m_editedColor = color;
    if (m_editedColor) m_editedColor->properties()->configureView(this);
}

void TLColorEditorView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter(this).fillRect(event->rect(), color::qColor(color::tavloraDarkerGrayColor()));
}
