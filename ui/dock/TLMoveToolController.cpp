/*
 * Builds the pop-up list of layers for the move tool's bar and applies the choice made in it.
 * showContextMenuWithEventObject unpacks the layers from the variant, and layerPickerMenu turns
 * each into a widget action that carries its layer as data. A left release on a row triggers the
 * action, whose handler reaches pickLayer through a weak pointer to the bar. pickLayer reads the
 * layer back from the action and activates it in the image that is active at that moment.
 */
#include "ui/dock/TLMoveToolController.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavMerger.h"
#include "ui/dock/TLContextMenu.h"
#include "ui/dock/TLOptionsBarLayout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QWidgetAction>

namespace {

// Initialising this constant registers the class and its layout while the program loads. The
// stretch is added last so that the three options stay at the left.
const bool kMoveBarRegistered = TLOptionsBarLayout::registerBar<TLMoveToolController>("TLMoveToolController", "TLMoveTool", [](TLMoveToolController& bar) {
    TLOptionsBarLayout layout;
    layout.addToolOptions(bar, {"mode", "duplicate", "longPressPick"});
    layout.addStretch();
    return layout.view();
});

// A layer's row of the picker: its name, indented by its depth; a release on it chooses it. The
// row lights while the pointer is over it, as a menu item does.
class LayerPickerRow : public QLabel {
public:
    LayerPickerRow(QWidgetAction* item, const QString& name, const QFont& font, int indentation) : QLabel(name), m_item(item)
    {
        setFont(font);
        setContentsMargins(8 + indentation, 3, 16, 3);
        // A label does not fill its background by default; without this the Highlight role set in
        // light() would not show.
        setAutoFillBackground(true);
        setMouseTracking(true);
    }

protected:
    void enterEvent(QEnterEvent*) override { light(true); }
    void leaveEvent(QEvent*) override { light(false); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        // The row accepts the release itself, so the menu does not act on it: the action is
        // triggered and the menu closed by hand.
        m_item->trigger();
        for (QObject* owner : m_item->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(owner)) menu->close();
        }
    }

private:
    void light(bool on)
    {
        setBackgroundRole(on ? QPalette::Highlight : QPalette::Window);
        setForegroundRole(on ? QPalette::HighlightedText : QPalette::WindowText);
    }

    QWidgetAction* m_item;
};

}  // namespace

void TLMoveToolController::showContextMenuWithEventObject(const std::shared_ptr<TavEvent>& event, const QVariant& object)
{
    const auto menu = layerPickerMenu(object.value<QList<std::shared_ptr<TavMerger>>>());
    popUpContextMenuForEvent(*menu, event);
}

std::unique_ptr<QMenu> TLMoveToolController::layerPickerMenu(const QList<std::shared_ptr<TavMerger>>& layers)
{
    auto menu = createContextualMenu();
    const QFont plain = QApplication::font();
    QFont bold = plain;
    bold.setBold(true);
    // shared_from_this needs the bar to be held by a shared_ptr already. The handlers hold it
    // weakly, so an open menu does not keep the bar alive and a choice made after it went does
    // nothing.
    const std::weak_ptr<TLMoveToolController> weakSelf = std::static_pointer_cast<TLMoveToolController>(shared_from_this());
    for (const auto& layer : layers) {
        if (!layer) continue;
        auto* item = new QWidgetAction(menu.get());
        const QFont& font = layer->isSelected() ? bold : plain;
        item->setText(layer->name());
        item->setFont(font);
        item->setData(QVariant::fromValue(layer));
        // The action takes ownership of the row. A layer with childLevel() 2 is indented by 2 * 10
        // = 20, to which the row adds its own 8, giving a left margin of 28.
        item->setDefaultWidget(new LayerPickerRow(item, layer->name(), font, kIndentationPerLevel * layer->childLevel()));
        QObject::connect(item, &QAction::triggered, menu.get(), [weakSelf, item] {
            if (const auto bar = weakSelf.lock()) bar->pickLayer(item);
        });
        menu->addAction(item);
    }
    return menu;
}

void TLMoveToolController::pickLayer(QAction* item)
{
    const auto layer = item ? item->data().value<std::shared_ptr<TavMerger>>() : nullptr;
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // A null action, an action without a layer and the lack of an active image all end here with
    // nothing changed.
    if (!layer || !image) return;
    image->layers().activateMergerExpand(layer, true);
    image->layers().fadeAnimationMerger(layer);
}
