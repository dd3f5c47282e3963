#pragma once
// The floating window of an adjustment, of an adjustment layer or applied to the active layer's
// pixels: the filter window's form over the adjustment's own parameters (not the layer's
// settings), with a Show/Hide button always and, for an adjustment layer, the clipping-mask
// button. A kind whose rows fall into pages (a tone range, a channel) shows the page its
// panel-only pop-up chooses. Reset puts the kind's defaults back, Cancel the values from before;
// the application controller closes the window once the image ends the session.
// Main thread only.

#include "ui/dialogs/TLFilterController.h"

#include <QMap>

#include <initializer_list>

class TavAdjustment2;

class TLAdjustmentController : public TLFilterController {
public:
    TLAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent);

    // The window classes that the adjustments name.
    static const QStringList& adjustmentControllerNames();

    // The adjustment being edited: the active adjustment layer's with the adjustment tool, the
    // quick adjustment with the quick-adjustment tool; null otherwise.
    std::shared_ptr<TavAdjustment2> adjustment() const;
    // Null for a quick adjustment.
    TLButton* clippingMaskButton() const { return m_clippingMaskButton; }
    void updateClippingMaskButtonIcon();
    void clippingMaskClicked();

    void resetClicked() override;
    void showClicked() override;
    void showClickedDown() override;
    void applyClicked() override;
    void cancelClicked() override;

protected:
    void windowDidLoad() override;
    QStringList parameterKeys() const override;
    const char* captionTable() const override { return "Adjustments"; }
    QWidget* makeMainView() override;
    void windowWillClose() override;
    void propertyValueChanged(const TavProperty& property) override;

    // The selector of the pages: the kind's panel-only pop-up; null for a kind without pages.
    const std::shared_ptr<TavProperty>& pageSelector() const { return m_pageSelector; }
    // The page of the selector's value; null for a value without rows.
    QWidget* pageForValue(int value) const { return m_pages.value(value); }
    const QMap<int, QWidget*>& pages() const { return m_pages; }
    // Shows the page of the selector's value and hides the others.
    virtual void showChosenView();
    // Names the pages of the selector values from firstValue on by their outlets, in order.
    void namePages(int firstValue, std::initializer_list<const char*> outletNames);

private:
    bool isLayerAdjustment() const;
    bool isQuickAdjustment() const;

    TLButton* m_clippingMaskButton = nullptr;
    std::shared_ptr<TavProperty> m_pageSelector;
    QMap<int, QWidget*> m_pages;
};
