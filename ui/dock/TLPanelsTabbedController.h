#pragma once
// A tabbed group of panels in the panels column: a strip of tab buttons, one per panel, above one
// content area in which the active panel is shown. Clicking a tab shows that panel. The tab of the
// active panel is lit (the last tab when no panel is active); every docked or undocked panel
// rebuilds the strip. At least 150 points high. Main thread only.

#include "engine/canvasview/TLDockController.h"

#include <QColor>
#include <QPointer>

#include <memory>
#include <vector>

class QPushButton;

class TLPanelsTabbedController : public TLDockController {
public:
    static constexpr int32_t kMinHeight = 150;
    static constexpr int32_t kMaxHeight = 999999;
    static constexpr int kTabBarHeight = 22;
    static constexpr double kTabFontSize = 11;

    // The group with its layout "TLPanelsTabbed" loaded.
    static std::shared_ptr<TLPanelsTabbedController> create();
    // The tab buttons call the group: they go with it, whoever holds the view.
    ~TLPanelsTabbedController() override;
    int containerType() const override { return TLDockContainerTabbed; }
    int widthType() const override { return TLDockSizeFill; }
    int heightType() const override { return TLDockSizeResizable; }
    QWidget* containerContentView() const override { return m_contentView; }
    void didDockChild() override { updateTabs(); }
    void didUndockChild() override { updateTabs(); }
    // The tab bar across the top and the content area below it, then the panels.
    void layoutDocks() override;

    // One tab button per panel, titled by its name, then the active panel is shown.
    void updateTabs();
    void tabButtonClicked(QPushButton* button);
    void updateActiveButton();
    void setButtonColorWithButton(const QColor& color, QPushButton* button);
    // The first active panel's index, or -1.
    int activeTab() const;
    // The same, but 0 when no panel is active.
    int activeChildIndex() const;
    // Shows the panel of the index and hides the others; an index of no panel hides them all.
    void activateTab(int index);

    const std::vector<QPointer<QPushButton>>& tabButtons() const { return m_tabButtons; }
    QWidget* tabBarView() const { return m_tabBarView; }
    QWidget* tabBarStackView() const { return m_tabBarStackView; }
    // The outlets the layout connects; the stack view needs a box layout for the tabs.
    void setContentView(QWidget* view) { m_contentView = view; }
    void setTabBarView(QWidget* view) { m_tabBarView = view; }
    void setTabBarStackView(QWidget* view) { m_tabBarStackView = view; }

private:
    TLPanelsTabbedController();

    std::vector<QPointer<QPushButton>> m_tabButtons;
    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_tabBarView;
    QPointer<QWidget> m_tabBarStackView;
};
