/*
 * Builds the window of a running filter from the properties of its tool and turns its buttons into
 * calls on the active image's filter sessions. A window is made by name through the factory table,
 * then loadWindow creates the rows, binds them and puts the strip below them, and finally places
 * and focuses the window. Reset, Show/Hide, Cancel and Apply first ask filterButtonsActive, which
 * reads the shared state afresh: the active image, its session and the active tool. Ending the
 * session does not close the window directly; a change of the active tool does, through
 * activeToolChanged, which finishes the dialog with a code that depends on m_applied.
 */
#include "ui/dialogs/TLFilterController.h"

#include "engine/image/sessions/TavImageSessions.h"
#include "ui/dialogs/TLBoundControls.h"
#include "ui/dialogs/TLDialogStrip.h"
#include "ui/dialogs/TLFilterMainView.h"
#include "ui/dialogs/TLPropertyRows.h"
#include "ui/dialogs/TLWindowController.h"

#include "engine/filters/TavFilterCatalog.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavMerger.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavFilterTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavImagePresetItem.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLSliderTextFieldWideBox.h"
#include "ui/controls/TLTextField.h"
#include "model/documentmodel/TLWindowPlacement.h"
#include "util/TavResources.h"

#include <QCloseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// Inside a namespace of its own: the dialogs compile in batches with other windows' files.
namespace filterwindow {
namespace {

// The base's keyboard unit is no parameter of the filter: nothing reads it.
const QString kKeyboardUnitKey = QStringLiteral("iosKeyboardUnit");
// The rows' margins inside the window.
constexpr int kMargin = 10;
// 420 less a margin of 10 on both sides leaves 400 for a row.
constexpr int kRowWidth = TLFilterController::kWindowWidth - 2 * kMargin;

// The rows at their whole height while the window fits on its screen; beyond that as high as the
// screen leaves room for, scrolling, so that the strip with Apply and Cancel stays in view.
class RowsScrollArea : public QScrollArea {
public:
    // The limit is a callback and not a number because it depends on the screen, the window frame
    // and the strip, which can change or do not exist yet when the area is made.
    RowsScrollArea(std::function<int()> heightLimit, QWidget* parent) : QScrollArea(parent), m_heightLimit(std::move(heightLimit))
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
    }

    // The scroll area takes ownership of the rows and watches their events, which eventFilter
    // below relies on. setWidget also turns the rows' background filling on, so it has to be
    // turned off after that call, not before.
    void setRows(QWidget* rows)
    {
        setWidget(rows);
        // The window's own background shows through.
        rows->setAutoFillBackground(false);
    }

    // With a limit of 600, rows of 400 by 500 are returned as they are, while rows of 400 by 900
    // give a height of 600 and a width of 400 plus the vertical scroll bar, so that the bar does
    // not cover the controls.
    QSize sizeHint() const override
    {
        if (!widget()) return {};
        QSize rows = widget()->sizeHint();
        const int limit = m_heightLimit();
        // A limit of zero or less means that no limit is known, and the rows get their whole
        // height.
        if (limit <= 0 || rows.height() <= limit) return rows;
        return {rows.width() + verticalScrollBar()->sizeHint().width(), limit};
    }
    // The minimum equals the hint, so the layout cannot squeeze the rows below the height worked
    // out above.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Rows shown or hidden change the window's height, as they did without scrolling.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
        // The base handles the same events to resize the rows inside the viewport, so they must be
        // passed on.
        return QScrollArea::eventFilter(watched, event);
    }

private:
    std::function<int()> m_heightLimit;
};

}  // namespace
}  // namespace filterwindow

// ---- Registry -------------------------------------------------------------------------------------

QHash<QString, TLFilterController::Factory>& TLFilterController::registry()
{
    // Created on first use, so that files registering their classes during static initialisation
    // find the table whatever order they are initialised in.
    static QHash<QString, Factory> factories;
    return factories;
}

bool TLFilterController::registerControllerName(const QString& controllerName, Factory factory)
{
    registry().insert(controllerName, std::move(factory));
    return true;
}

bool TLFilterController::isRegistered(const QString& controllerName)
{
    // Accepts the same two sources that createWithNameTool draws on: a registered factory, or a
    // catalog name that gets the generic form.
    return !controllerName.isEmpty() && (registry().contains(controllerName) || filterControllerNames().contains(controllerName));
}

std::unique_ptr<TLFilterController> TLFilterController::createWithNameTool(const QString& controllerName, const std::shared_ptr<TavTool>& tool,
                                                                           QWidget* parent)
{
    // An unknown name gives an empty function, which tests as false below.
    Factory factory = registry().value(controllerName);
    // The filters without a window class of their own get the generic form.
    if (!factory && filterControllerNames().contains(controllerName)) factory = factoryOf<TLFilterController>();
    auto window = factory ? factory(tool, parent) : nullptr;
    if (!window) return nullptr;
    window->setObjectName(controllerName);
    // Loading is a step after construction because it calls virtual methods such as windowDidLoad
    // and makeMainView; from the base constructor the subclass overrides would not be reached.
    window->loadWindow();
    return window;
}

QStringList TLFilterController::filterControllerNames() { return TavFilterCatalog::controllerNames(); }

// ---- Loading --------------------------------------------------------------------------------------

TLFilterController::TLFilterController(std::shared_ptr<TavTool> tool, QWidget* parent) : QDialog(parent), m_tool(std::move(tool))
{
    // A floating tool window over the main window, in the dark palette of the theme.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // The call is qualified because this class has a setModal of its own, which only records
    // m_modal and does not touch Qt's modality.
    QDialog::setModal(false);
    if (m_tool) setWindowTitle(m_tool->name());
}

// The observers capture this and are registered under m_observerToken, so they have to go before
// the window does.
TLFilterController::~TLFilterController() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken)); }

std::shared_ptr<TavProperties> TLFilterController::boundProperties() const { return m_tool ? m_tool->properties() : nullptr; }

void TLFilterController::loadWindow()
{
    // The flag is set before the work starts, so a nested or repeated call cannot build the rows
    // twice.
    if (m_loaded) return;
    m_loaded = true;
    windowDidLoad();
    // Placed and focused once every class has shown its chosen groups, at the size they give.
    layout()->activate();
    restoreSavedWindowPosition();
    focusFirstSliderField();
}

QStringList TLFilterController::parameterKeys() const
{
    // Without a tool or properties the list is empty and the window has no parameter rows.
    const auto properties = boundProperties();
    QStringList keys = properties ? properties->allKeys() : QStringList();
    keys.removeAll(filterwindow::kKeyboardUnitKey);
    return keys;
}

void TLFilterController::windowDidLoad()
{
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    // Keeps the dialog at its layout's size hint: the user cannot resize it, and it grows or
    // shrinks when rows are shown or hidden.
    content->setSizeConstraint(QLayout::SetFixedSize);
    m_mainView = makeMainView();
    content->addWidget(m_mainView);
    auto* column = new QVBoxLayout(m_mainView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The limit may be asked for before the strip below exists; heightForRows then answers 0,
    // which counts as no limit.
    auto* scroller = new filterwindow::RowsScrollArea([this] { return heightForRows(); }, m_mainView);
    auto* rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(filterwindow::kMargin, filterwindow::kMargin, filterwindow::kMargin, filterwindow::kMargin);
    m_rowsLayout->setSpacing(0);
    scroller->setRows(rows);
    column->addWidget(scroller);
    m_strip = new TLDialogStrip(m_mainView);
    // As wide as the rows, which are as wide as their widest caption and value need.
    m_strip->setMinimumWidth(kWindowWidth);
    column->addWidget(m_strip);

    // The order matters: the binding walk goes over the views under m_mainView, so the parameter
    // rows and object rows must be there first. Captions are aligned last, across both kinds of
    // row.
    if (const auto properties = boundProperties()) {
        for (const QString& key : parameterKeys())
            if (const auto property = properties->propertyForKey(key)) addRow(key, *property);
        for (const QVariantMap& slot : properties->objects()) addObjectRow(slot.value(QStringLiteral("objectName")).toString());
        properties->configureView(m_mainView);
        properties->configureObjectView(m_mainView);
        propertyrows::alignCaptions(m_rows.values());
    }
    addStrip();
    // The running filter's own name, with its ellipsis, as its menu item and undo step carry it.
    const auto image = activeImage();
    // If one of these conditions fails, the title stays the tool's name set in the constructor.
    if (image && image->isFiltering() && std::dynamic_pointer_cast<TavFilterTool>(m_tool) && image->sessions().activeFilterable())
        setWindowTitle(image->sessions().activeFilterable()->description());
    const auto center = TavNotificationCenter::defaultCenter();
    center->addObserverSelectorNameObject(TavObjectRef(m_observerToken), [this](const TavNotification&) { activeToolChanged(); }, TavActiveToolDidChange);
}

QWidget* TLFilterController::makeMainView() { return new TLFilterMainView(this); }

void TLFilterController::addRow(const QString& key, const TavProperty& property)
{
    TLControlBox* box = propertyrows::makeBoxForProperty(key, property, filterwindow::kRowWidth, m_mainView, captionTable());
    m_rowsLayout->addWidget(box);
    m_rows.insert(key, box);
}

void TLFilterController::addObjectRow(const QString& slotName)
{
    TLControlBox* box =
        propertyrows::makeBoxForObject(slotName, boundProperties()->objectNamed(slotName), filterwindow::kRowWidth, m_mainView, captionTable());
    // A slot for which no box is made gets no row. The others share m_rows with the parameters, so
    // controlForKey finds them by slot name.
    if (!box) return;
    m_rowsLayout->addWidget(box);
    m_rows.insert(slotName, box);
}

void TLFilterController::addStrip()
{
    using Edge = TLDialogStrip::Edge;
    m_resetButton = m_strip->addButton(QStringLiteral("R"), Edge::Left, 10, 34);
    connect(m_resetButton, &QAbstractButton::clicked, this, [this] { resetClicked(); });
    const auto filterTool = std::dynamic_pointer_cast<TavFilterTool>(m_tool);
    // A tool that is not a filter tool gets the button as well; only a filter tool without preview
    // support leaves m_showButton null.
    if (!filterTool || filterTool->supportsPreview()) {
        m_showButton = m_strip->addButton(QString(), Edge::Left, 54, 34);
        m_showButton->setImage(TavResources::imageNamed(QStringLiteral("ShowHide")));
        // The press is learnt through the delegate, because clicked comes only once the button is
        // let go.
        m_showButton->setDelegate(this);
        connect(m_showButton, &QAbstractButton::clicked, this, [this] { showClicked(); });
    }
    m_cancelButton = m_strip->addButton(TavLocalization::tr("Filters", "Cancel"), Edge::Right, 180, 80);
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancelClicked(); });
    m_applyButton = m_strip->addButton(TavLocalization::tr("Filters", "Apply"), Edge::Right, 90, 80);
    m_applyButton->setImportant(true);
    connect(m_applyButton, &QAbstractButton::clicked, this, [this] { applyClicked(); });
}

void TLFilterController::focusFirstSliderField()
{
    // The boxes declare no meta-object of their own: found by their C++ type.
    for (QWidget* view : m_mainView->findChildren<QWidget*>()) {
        auto* box = dynamic_cast<TLSliderTextFieldWideBox*>(view);
        // Asks for visibility relative to this window, since the window itself is not shown yet
        // while it loads. Boxes in a hidden group are passed over.
        if (!box || !box->isVisibleTo(this)) continue;
        box->textField()->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void TLFilterController::registerForPropertyChanges()
{
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_observerToken),
        [this](const TavNotification& notification) {
            // The notification is received for properties of other sets too, so those outside the
            // bound set are filtered out here.
            const auto property = notification.object<TavProperty>();
            const auto properties = boundProperties();
            if (property && properties && properties->containsProperty(property)) propertyValueChanged(*property);
        },
        TavPropertyValueChangedNotification);
}

void TLFilterController::retitleRow(const QString& key, const QString& caption)
{
    TLControlBox* row = m_rows.value(key);
    if (!row) return;
    row->setLabelString(caption);
    propertyrows::alignCaptions(m_rows.values());
}

// With rows a, b, c, d and the keys b, c, the position becomes 1, both rows are taken out, and the
// group goes in at 1 between a and d. The position is an index from before the removals, so the
// keys should come in row order.
QWidget* TLFilterController::groupRows(const QString& outletName, const QStringList& keys)
{
    auto* group = new QWidget(m_mainView);
    group->setObjectName(outletName);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    int position = -1;
    for (const QString& key : keys) {
        QWidget* row = m_rows.value(key);
        if (!row) continue;
        const int index = m_rowsLayout->indexOf(row);
        // A row already moved into a group is no longer a direct entry of m_rowsLayout, so a
        // repeated key is skipped as well.
        if (index < 0) continue;
        if (position < 0) position = index;
        m_rowsLayout->removeWidget(row);
        groupLayout->addWidget(row);
    }
    m_rowsLayout->insertWidget(position < 0 ? m_rowsLayout->count() : position, group);
    return group;
}

void TLFilterController::insertBoundView(QWidget* view, int position)
{
    // Into the group the view was made in, else among the rows.
    QWidget* holder = view->parentWidget();
    // m_mainView is excluded because its layout holds the scroll area and the strip, not the rows.
    auto* layout = holder && holder != m_mainView ? qobject_cast<QVBoxLayout*>(holder->layout()) : nullptr;
    if (!layout) layout = m_rowsLayout;
    // The position counts within the layout chosen above: in one with 4 entries, both -1 and 7
    // become 4.
    layout->insertWidget(position < 0 || position > layout->count() ? layout->count() : position, view);
    if (const auto properties = boundProperties()) {
        // Binds just the new view; the rows were bound in windowDidLoad.
        properties->configureWithViews({view});
        properties->configureObjectWithViews({view});
    }
}

// Counts direct entries only, so a row inside a group gives -1; ask for the group instead.
int TLFilterController::rowPosition(QWidget* view) const { return m_rowsLayout->indexOf(view); }

int TLFilterController::heightForRows() const
{
    const QRect area = TLWindowPlacement::availableAreaFor(*this);
    if (area.isEmpty() || !m_strip) return 0;
    // The title bar and borders, as frame height less inner height. An area of 1000, a border of
    // 30 and a strip of 50 leave 920 for the rows.
    const int border = TLWindowPlacement::frameOf(*this).height() - height();
    return area.height() - border - m_strip->height();
}

// ---- Frame ----------------------------------------------------------------------------------------

void TLFilterController::saveWindowPosition() { TLSettings::setObjectForKey(TLWindowController::stringFromFrameOfWindow(*this), kFrameSettingsKey); }

void TLFilterController::restoreSavedWindowPosition()
{
    const auto stored = TLWindowController::rectFromString(TLSettings::objectForKey(kFrameSettingsKey).toString());
    // The size is settled first, as only the origin of the stored frame is used and keeping the
    // window on the screen depends on its size.
    adjustSize();
    if (stored) {
        // Measured from the top, the top edge stays where the last window's was.
        TLWindowPlacement::moveFrameTo(*this, QPoint(qRound(stored->origin.x), qRound(stored->origin.y)));
        TLWindowPlacement::keepInsideScreen(*this);
        return;
    }
    TLWindowPlacement::centreOnScreen(*this);
}

// ---- Buttons --------------------------------------------------------------------------------------

std::shared_ptr<TavImage3> TLFilterController::activeImage() { return TavDocumentControllerInterface::currentActiveImage(); }

bool TLFilterController::isApplyingFilter()
{
    const auto image = activeImage();
    return image && image->sessions().isApplyingFilter();
}

bool TLFilterController::filterButtonsActive() const
{
    const auto image = activeImage();
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // A true answer also guarantees callers an active image and an m_tool that is a TavFilterTool,
    // which is why they use both without further checks.
    return image && !image->sessions().isApplyingFilter() && std::dynamic_pointer_cast<TavFilterTool>(m_tool) && tools && tools->activeTool() == m_tool;
}

void TLFilterController::resetClicked()
{
    if (filterButtonsActive()) activeImage()->sessions().resetFilter();
}

void TLFilterController::showClickedDown()
{
    if (filterButtonsActive() && !TavProcessingManager::sharedInstance().isProcessing())
        std::static_pointer_cast<TavFilterTool>(m_tool)->hidePreview();
}

void TLFilterController::showClicked()
{
    if (filterButtonsActive() && !TavProcessingManager::sharedInstance().isProcessing())
        std::static_pointer_cast<TavFilterTool>(m_tool)->showPreview();
}

void TLFilterController::mouseLeftButtonDown(TLButton* button)
{
    if (button == m_showButton) showClickedDown();
}

void TLFilterController::mouseLeftButtonUp(TLButton* button)
{
    if (button == m_showButton) showClicked();
}

void TLFilterController::cancelClicked()
{
    if (!filterButtonsActive()) return;
    // For a window not run modally, closeModalWithCode does nothing; it goes away through
    // activeToolChanged when the tool stops being active.
    activeImage()->sessions().endFilter();
    closeModalWithCode(QDialog::Rejected);
}

void TLFilterController::applyClicked()
{
    if (!filterButtonsActive()) return;
    // A field still being edited loses the focus, and so can finish its edit, before the filter is
    // applied.
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    dropCloseHint();
    // Set before the session is told to apply, because activeToolChanged may run during that call
    // and reads it to choose the result code.
    m_applied = true;
    activeImage()->sessions().applyThenEndFilter();
    closeModalWithCode(QDialog::Accepted);
}

void TLFilterController::dropCloseHint()
{
    // Read before the flag changes, since that change hides the window. The hide passes through
    // hideEvent, which stores the frame while the apply has not begun.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // A window whose flags change is hidden again.
    if (shown) show();
}

void TLFilterController::closeModalWithCode(int code)
{
    // The first code wins: a later call, for instance from a close request after Cancel, changes
    // nothing.
    if (!m_modal || m_modalClosed) return;
    m_modalClosed = true;
    done(code);
}

// QDialog would hide the window here at once; this way Escape does nothing when Cancel is refused.
// Finishing goes through done, which does not come back to reject.
void TLFilterController::reject() { cancelClicked(); }

void TLFilterController::windowWillClose()
{
    const auto image = activeImage();
    // Less strict than Cancel: the session is ended even if m_tool is not the active tool, as long
    // as the image is filtering.
    if (image && image->isFiltering() && std::dynamic_pointer_cast<TavFilterTool>(m_tool)) image->sessions().endFilter();
    closeModalWithCode(QDialog::Rejected);
}

void TLFilterController::closeEvent(QCloseEvent* event)
{
    // The application controller closes the window once the session has ended; the close box
    // only ends the session.
    event->ignore();
    if (isApplyingFilter()) return;
    windowWillClose();
}

void TLFilterController::hideEvent(QHideEvent* event)
{
    // Hidden for good or for a change of flags: either way the frame is where the user left it.
    if (!isApplyingFilter()) saveWindowPosition();
    QDialog::hideEvent(event);
}

void TLFilterController::activeToolChanged()
{
    // The session ended: applied, cancelled, or another tool was taken.
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // Changes that leave m_tool active are ignored, and a missing tools container counts as the
    // end of the session.
    if (!tools || tools->activeTool() != m_tool) done(m_applied ? QDialog::Accepted : QDialog::Rejected);
}
