#pragma once
// The window of a running filter: one row per parameter of the filter, bound to it by key (a
// slider with a spin box for numbers, shown with the parameter's conversion factor, unit and
// decimals; a check box for on/off switches; a combo box for a parameter with an option list),
// and the buttons Reset, Show (the preview is hidden while it is held), Cancel and Apply.
//
// Every filter's window class resolves to this generic form by name until the filters get
// layouts of their own. The window closes once the filter tool stops being the active tool (the
// filter was applied, cancelled or another tool was taken). Its frame is kept in the settings
// under "Filter Window". Main thread only.

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPushButton;
class QVBoxLayout;
class TavFilterTool;
class TavImage3;
class TavNotification;
class TavProperties;
class TavProperty;

class TLFilterController : public QDialog {
public:
    static inline const QString kFrameSettingsKey = QStringLiteral("Filter Window");

    using Factory = std::function<std::unique_ptr<TLFilterController>(const std::shared_ptr<TavFilterTool>& tool, QWidget* parent)>;
    // Registers (or replaces) the window of a controller name; answers true so files can
    // register statically.
    static bool registerControllerName(const QString& controllerName, Factory factory);
    // The window of the name for the running filter of the tool; null for a name without one.
    static std::unique_ptr<TLFilterController> createWithNameTool(const QString& controllerName, const std::shared_ptr<TavFilterTool>& tool,
                                                                  QWidget* parent = nullptr);
    // The window classes that the filters name, each served by this form.
    static const QStringList& filterControllerNames();

    // A window over the parameters of the tool's running filter, parented to parent (a top-level
    // window without one).
    TLFilterController(std::shared_ptr<TavFilterTool> tool, QWidget* parent);
    ~TLFilterController() override;
    TLFilterController(const TLFilterController&) = delete;
    TLFilterController& operator=(const TLFilterController&) = delete;

    const std::shared_ptr<TavFilterTool>& tool() const { return m_tool; }
    // The parameters the rows are bound to.
    const std::shared_ptr<TavProperties>& boundProperties() const { return m_properties; }
    // The control of a parameter's row; null for a key without a row.
    QWidget* controlForKey(const QString& key) const { return m_controls.value(key); }

    // The buttons. Each does nothing while the image applies a filter or while the tool is not
    // the active filter tool.
    void resetClicked();
    void showClickedDown();
    void showClicked();
    void cancelClicked();
    void applyClicked();
    QPushButton* resetButton() const { return m_resetButton; }
    QPushButton* showButton() const { return m_showButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* applyButton() const { return m_applyButton; }

    // Escape cancels the filter.
    void reject() override;

protected:
    // Closing the window cancels the filter, except while it applies.
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QHash<QString, Factory>& registry();
    bool buttonsActive() const;
    static std::shared_ptr<TavImage3> activeImage();
    void addRow(QVBoxLayout& rows, const QString& key, TavProperty& property);
    QWidget* makeOptionControl(const QString& key, TavProperty& property);
    QWidget* makeSwitchControl(const QString& key, TavProperty& property);
    QWidget* makeNumberControl(const QString& key, TavProperty& property);
    void setValueForKey(float value, const QString& key);
    // Puts every control to its parameter's value.
    void updateControls();
    void propertyValueChanged(const TavNotification& notification);
    void activeToolChanged();

    std::shared_ptr<TavFilterTool> m_tool;
    std::shared_ptr<TavProperties> m_properties;
    QHash<QString, QWidget*> m_controls;
    QHash<QString, std::function<void()>> m_controlUpdaters;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_showButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    bool m_updatingControls = false;
    bool m_applied = false;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
