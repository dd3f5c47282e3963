#pragma once
// The tool bar's dock at the left edge of the main window: 41 points wide, as high as the row
// leaves. It holds the tool bar at its top and gives the bar the height of its column of buttons;
// the rest of the strip is the theme's darker grey.

#include "engine/canvasview/TLDockController.h"
#include "ui/dock/Tools2ViewDelegate.h"

#include <QPointer>

#include <memory>

class TLTools2View;

class TLTools2Controller : public TLDockController, public Tools2ViewDelegate {
public:
    static constexpr int32_t kWidth = 41;

    // The dock with its layout "TLTools2" loaded.
    static std::shared_ptr<TLTools2Controller> create();
    int widthType() const override { return TLDockSizeFixed; }
    int heightType() const override { return TLDockSizeFill; }

    TLTools2View* toolsView() const { return m_toolsView; }
    // The outlet the layout connects.
    void setToolsView(TLTools2View* view) { m_toolsView = view; }
    // The tool bar's height follows its buttons.
    void toolButtonsDidFinishCreatingWithHeight(int height) override;

private:
    TLTools2Controller();

    QPointer<TLTools2View> m_toolsView;
};
