#pragma once
// The controls of the canvas dock that belong to the controls library: the zoom label (dragged
// sideways to zoom), the size label and the rulers' unit menus. That library lies on a floor
// above the canvas, so it implements this interface and installs a maker when it is linked in;
// a dock made without one shows no labels and its rulers no menu.

#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

class TLCanvasDockLabels {
public:
    virtual ~TLCanvasDockLabels() = default;

    virtual QWidget* zoomLabel() const = 0;
    virtual QWidget* sizeLabel() const = 0;
    virtual void setZoomText(const QString& text) = 0;
    virtual void setSizeText(const QString& text) = 0;
    // A menu of the ruler units bound to the settings' "units" property, owned by the ruler.
    virtual QMenu* makeUnitMenuForRuler(QWidget* ruler) = 0;

    // Makes the labels as children of the given bar.
    using Maker = std::function<std::unique_ptr<TLCanvasDockLabels>(QWidget* bar)>;
    static void installMaker(Maker maker);
    // Null without an installed maker.
    static std::unique_ptr<TLCanvasDockLabels> makeInBar(QWidget* bar);
};
