#pragma once
// The floating window of a running filter, and the base of the adjustment windows: a column of
// control boxes, one per parameter of the active pseudo-tool in the order the parameters were
// declared (a slider with a field for a ranged number, a check box for a switch, a pop-up for an
// option list, a button box for a colour, gradient or pattern slot), each named by its key and
// bound through the property set's binding walk; below them the strip with "R", the
// press-and-hold Show/Hide button, "Cancel" and "Apply".
//
// Every filter and adjustment window class is created by name through this class's registry;
// most classes are this form as it is, a few lay groups of their rows out by hand. The frame of
// the last closed window is kept under "Filter Window" and places the next one: same left edge,
// same top edge, its own size; rows taller than the screen leaves room for scroll above the strip.
// While the image applies a filter the buttons and a close request do nothing. Main thread only.

#include "engine/properties/TavProperties.h"
#include "ui/controls/TLButton.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QVBoxLayout;
class TLControlBox;
class TLDialogStrip;
class TavImage3;
class TavNotification;
class TavProperty;
class TavTool;

class TLFilterController : public QDialog, public TLButtonDelegate {
public:
    static inline const QString kFrameSettingsKey = QStringLiteral("Filter Window");
    static constexpr int kWindowWidth = 420;

    using Factory = std::function<std::unique_ptr<TLFilterController>(const std::shared_ptr<TavTool>& tool, QWidget* parent)>;
    // Registers (or replaces) the window class of a controller name; answers true so files can
    // register statically.
    static bool registerControllerName(const QString& controllerName, Factory factory);
    static bool isRegistered(const QString& controllerName);
    // The loaded window of the name over the tool's parameters, its object name the controller
    // name; null for a name without a window class.
    static std::unique_ptr<TLFilterController> createWithNameTool(const QString& controllerName, const std::shared_ptr<TavTool>& tool,
                                                                  QWidget* parent = nullptr);
    // The window classes that the filters name (the filter catalog's).
    static QStringList filterControllerNames();
    // The generic form's factory, for the classes with no behaviour of their own.
    template <class Window>
    static Factory factoryOf()
    {
        return [](const std::shared_ptr<TavTool>& tool, QWidget* parent) { return std::make_unique<Window>(tool, parent); };
    }

    // A window over the tool's parameters; it builds its controls when it loads.
    TLFilterController(std::shared_ptr<TavTool> tool, QWidget* parent);
    ~TLFilterController() override;
    TLFilterController(const TLFilterController&) = delete;
    TLFilterController& operator=(const TLFilterController&) = delete;

    // Builds the rows and the strip and binds them (windowDidLoad), then places the window and
    // focuses the first visible slider box's field; once.
    void loadWindow();

    const std::shared_ptr<TavTool>& tool() const { return m_tool; }
    // Whether the window runs in a modal loop of its own; the application controller's are not.
    bool modal() const { return m_modal; }
    void setModal(bool modal) { m_modal = modal; }
    // The parameters the rows are bound to: the tool's.
    std::shared_ptr<TavProperties> boundProperties() const;
    // The window's content view: the rows above the strip.
    QWidget* mainView() const { return m_mainView; }
    // The box of a parameter's row; null for a key without a row.
    TLControlBox* controlForKey(const QString& key) const { return m_rows.value(key); }

    virtual void resetClicked();
    // Shows the preview again (the button is released) and hides it (the button is held).
    virtual void showClicked();
    virtual void showClickedDown();
    virtual void cancelClicked();
    virtual void applyClicked();
    TLButton* resetButton() const { return m_resetButton; }
    // Null when the filter has no preview to hide.
    TLButton* showButton() const { return m_showButton; }
    TLButton* cancelButton() const { return m_cancelButton; }
    TLButton* applyButton() const { return m_applyButton; }
    TLDialogStrip* strip() const { return m_strip; }

    // Show/Hide held down and let go.
    void mouseLeftButtonDown(TLButton* button) override;
    void mouseLeftButtonUp(TLButton* button) override;

    // Stops the window's own modal loop with the code, once; nothing for a window not run modally.
    void closeModalWithCode(int code);
    // Escape cancels.
    void reject() override;

    // The frame in the settings, and the next window placed by it.
    void saveWindowPosition();
    void restoreSavedWindowPosition();

protected:
    // The rows, the strip and the bindings; subclasses call it first.
    virtual void windowDidLoad();
    // The keys that get a row, in order.
    virtual QStringList parameterKeys() const;
    // The string table of the rows' captions.
    virtual const char* captionTable() const { return "Filters"; }
    // The background the rows and the strip stand on.
    virtual QWidget* makeMainView();
    // A parameter of the bound set changed (after registerForPropertyChanges).
    virtual void propertyValueChanged(const TavProperty& property) { (void)property; }
    // The window follows the bound set's value changes from now on.
    void registerForPropertyChanges();
    // Moves the rows of the keys (those that have one) into a group named by the outlet, which
    // takes the place of the first of them; an empty group stands at the end.
    QWidget* groupRows(const QString& outletName, const QStringList& keys);
    // A view laid out by hand among the rows, at the position (the end for -1 or past it), bound
    // to the parameters and object slots it names.
    void insertBoundView(QWidget* view, int position = -1);
    // Where a row or group stands among the rows; -1 for none.
    int rowPosition(QWidget* view) const;
    // Gives a row another caption, the captions aligned again; nothing for a key without a row.
    void retitleRow(const QString& key, const QString& caption);
    // Whether the image applies a filter now.
    static bool isApplyingFilter();
    static std::shared_ptr<TavImage3> activeImage();
    // The closing logic of the window's close box; nothing while the image applies a filter.
    virtual void windowWillClose();
    // Gives the first slider box's field the focus.
    void focusFirstSliderField();
    // Removes the close box: nothing may close the window while it works.
    void dropCloseHint();

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QHash<QString, Factory>& registry();
    // The filter's buttons work only while its tool is the active one and no apply runs.
    bool filterButtonsActive() const;
    void addRow(const QString& key, const TavProperty& property);
    void addObjectRow(const QString& slotName);
    void addStrip();
    void activeToolChanged();
    // The height the rows may take for the window to fit on its screen, strip and frame included.
    int heightForRows() const;

    std::shared_ptr<TavTool> m_tool;
    QWidget* m_mainView = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    TLDialogStrip* m_strip = nullptr;
    QHash<QString, TLControlBox*> m_rows;
    TLButton* m_resetButton = nullptr;
    TLButton* m_showButton = nullptr;
    TLButton* m_cancelButton = nullptr;
    TLButton* m_applyButton = nullptr;
    bool m_loaded = false;
    bool m_modal = false;
    bool m_modalClosed = false;
    bool m_applied = false;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
