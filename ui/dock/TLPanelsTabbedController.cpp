/*
 * Runs a group of panels as tabs: a strip of buttons above a content area that shows the active
 * panel. updateTabs() rebuilds the buttons from the child docks when a panel is docked or
 * undocked, and a click goes through tabButtonClicked() to activateTab() and then
 * updateActiveButton(). Which panel is current lives in the panels' own active flags; the group
 * stores no index and reads it back through activeTab().
 */
#include "ui/dock/TLPanelsTabbedController.h"

#include "ui/controls/TLDarkGrayView.h"
#include "ui/controls/TLThemeFont.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/dock/TLLayoutRegistry.h"
#include "util/TavColorAdditions.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {
// The button property that holds the index of the button's panel among the child docks.
const char* const kTagProperty = "tag";
// The gap between two tabs, in the tab bar's colour.
constexpr int kTabSpacing = 1;

const QColor kHighlightedTabColor = QColor::fromRgbF(0.7f, 0.7f, 0.7f);
const QColor kHighlightedTitleColor = QColor::fromRgbF(0.1f, 0.1f, 0.1f);
const QColor kTitleColor = QColor::fromRgbF(0.65f, 0.65f, 0.65f);

const QString kTabbedLayoutName = QStringLiteral("TLPanelsTabbed");

// The tab bar with its row of tabs, and the content area; the group places both at each layout.
QWidget* buildTabbedLayout(TLPanelsTabbedController& owner)
{
    auto* view = new TLDarkGrayView;
    view->setObjectName(kTabbedLayoutName);
    auto* tabBarView = new TLDarkGrayView(view);
    tabBarView->setObjectName(QStringLiteral("tabBarView"));
    auto* tabBarStackView = new QWidget(tabBarView);
    tabBarStackView->setObjectName(QStringLiteral("tabBarStackView"));
    // The height is set here already because updateTabs() copies it to the buttons, which can
    // happen before the first layout pass.
    tabBarStackView->setGeometry(0, 0, 0, TLPanelsTabbedController::kTabBarHeight);
    auto* stack = new QHBoxLayout(tabBarStackView);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kTabSpacing);
    auto* contentView = new QWidget(view);
    contentView->setObjectName(QStringLiteral("contentView"));
    // The three widgets belong to view through their parents; the owner's QPointers turn null when
    // they are deleted.
    owner.setTabBarView(tabBarView);
    owner.setTabBarStackView(tabBarStackView);
    owner.setContentView(contentView);
    return view;
}

const bool kTabbedLayoutRegistered = TLLayoutRegistry<TLPanelsTabbedController>::registerLayoutName(kTabbedLayoutName, buildTabbedLayout);
const bool kTabbedDockRegistered =
    TLDockRegistry::registerClassName(QStringLiteral("TLPanelsTabbedController"), [] { return TLPanelsTabbedController::create(); });
}  // namespace

TLPanelsTabbedController::TLPanelsTabbedController()
{
    setMinHeight(kMinHeight);
    setMaxHeight(kMaxHeight);
}

TLPanelsTabbedController::~TLPanelsTabbedController()
{
    // If the view went first and took its buttons along, the QPointers are null and deleting them
    // does nothing.
    for (const auto& button : m_tabButtons) delete button;
}

std::shared_ptr<TLPanelsTabbedController> TLPanelsTabbedController::create()
{
    std::shared_ptr<TLPanelsTabbedController> dock(new TLPanelsTabbedController);
    dock->setView(TLLayoutRegistry<TLPanelsTabbedController>::buildLayoutNamedForOwner(kTabbedLayoutName, *dock));
    return dock;
}

void TLPanelsTabbedController::layoutDocks()
{
    if (QWidget* group = view()) {
        const int width = group->width();
        m_tabBarView->setGeometry(0, 0, width, kTabBarHeight);
        m_tabBarStackView->setGeometry(0, 0, width, kTabBarHeight);
        // A group 150 high leaves 128 for the content; one lower than the 22-point bar gets 0, not
        // a negative height.
        m_contentView->setGeometry(0, kTabBarHeight, width, std::max(0, group->height() - kTabBarHeight));
    }
    // The base pass comes last because the panels lie in the content view, which needs its new
    // size first.
    TLDockController::layoutDocks();
}

// ---- Tabs -----------------------------------------------------------------------------------------

void TLPanelsTabbedController::updateTabs()
{
    // The whole strip is rebuilt, since docking or undocking can shift the indexes that the old
    // buttons carry.
    for (const auto& button : m_tabButtons) delete button;
    m_tabButtons.clear();
    const auto& panels = childDocks();
    for (size_t i = 0; i < panels.size(); ++i) {
        auto* button = new QPushButton(panels[i]->name(), m_tabBarStackView);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        // The flat button paints its own background colour, not a bevel.
        button->setAutoFillBackground(true);
        button->setProperty(kTagProperty, int(i));
        button->setFixedHeight(m_tabBarStackView->height());
        // The button is also the connection's context object, so deleting it ends the connection.
        QObject::connect(button, &QPushButton::clicked, button, [this, button] { tabButtonClicked(button); });
        m_tabBarStackView->layout()->addWidget(button);
        m_tabButtons.emplace_back(button);
    }
    updateActiveButton();
    // If several panels are active, this leaves just the first one so; if none is, the index is -1
    // and all of them are hidden.
    activateTab(activeTab());
}

void TLPanelsTabbedController::tabButtonClicked(QPushButton* button)
{
    // The panels' flags must change first, because updateActiveButton() reads the active tab back
    // from them.
    activateTab(button->property(kTagProperty).toInt());
    updateActiveButton();
}

void TLPanelsTabbedController::updateActiveButton()
{
    const int active = activeTab();
    for (size_t i = 0; i < m_tabButtons.size(); ++i) {
        QPushButton* button = m_tabButtons[i];
        // With three tabs and no active panel, active is -1, no tag matches and the tab at index 2
        // is lit, as 2 + 1 equals 3. With active 1, the tab tagged 1 alone is lit.
        const bool highlighted = button->property(kTagProperty).toInt() == active || (active == -1 && i + 1 == m_tabButtons.size());
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, highlighted ? kHighlightedTabColor : color::qColor(color::tavloraDarkerGrayColor()));
        button->setPalette(palette);
        setButtonColorWithButton(highlighted ? kHighlightedTitleColor : kTitleColor, button);
    }
}

void TLPanelsTabbedController::setButtonColorWithButton(const QColor& color, QPushButton* button)
{
    // Starting from the button's present palette keeps the background that updateActiveButton()
    // has just set.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
    button->setFont(TLThemeFont::fontWithNameSize(QStringLiteral("HelveticaNeue"), kTabFontSize));
}

// ---- The active panel -------------------------------------------------------------------------------

int TLPanelsTabbedController::activeTab() const
{
    const auto& panels = childDocks();
    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i]->active()) return int(i);
    }
    return -1;
}

// An empty group gives 0 as well, so the result does not prove that such a panel exists.
int TLPanelsTabbedController::activeChildIndex() const { return std::max(activeTab(), 0); }

void TLPanelsTabbedController::activateTab(int index)
{
    const auto& panels = childDocks();
    for (size_t j = 0; j < panels.size(); ++j) {
        const bool shown = int(j) == index;
        panels[j]->setActive(shown);
        QWidget* panelView = panels[j]->view();
        // A panel without a view has still had its active flag set above, so its tab can be the
        // lit one.
        if (!panelView) continue;
        panelView->setVisible(shown);
        // The shown panel lies in front of the others.
        if (shown) panelView->raise();
    }
}
