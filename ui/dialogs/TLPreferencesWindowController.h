#pragma once
// The preferences window: panes chosen from an icon tool bar ("General", "Interface"), swapped
// with an animated resize that keeps the window's top edge and horizontal centre, the last pane
// remembered under "TLSettingPreferencesSelectedItemKey", and a Reset that writes every
// registered default and rebuilds the panes. The window is run modally; however it closes, the
// field being edited stores its value first and the modal run ends once. Main thread only.

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QPropertyAnimation>
#include <QString>

#include <memory>

class QToolBar;
class TLLabel;
class TLPreferencesToolbarViewItem;

// What the window asks of a pane; a pane is a widget whose size is the pane's size.
class TLPreferencesWindowControllerProtocol {
public:
    virtual ~TLPreferencesWindowControllerProtocol() = default;
    virtual QWidget& view() = 0;
    virtual QString identifier() const = 0;
    virtual QString toolbarItemLabel() const = 0;
    virtual QImage toolbarItemImage() const = 0;
    virtual void viewWillAppear() {}
    virtual void viewWillDisappear() {}
    // No field of the pane starts in editing.
    virtual void viewDidAppear();
};

class TLPreferencesToolbarViewItemDelegate {
public:
    virtual ~TLPreferencesToolbarViewItemDelegate() = default;
    virtual void toolbarViewItemDidSelected(TLPreferencesToolbarViewItem& item) = 0;
};

// One tool-bar item, 55 x 60 or wider for a long title: a 20 x 20 image 11 points above the
// bottom, or just above a title that is taller than that, and the title along the bottom edge.
// A click on an unselected item selects it and tells the delegate.
class TLPreferencesToolbarViewItem : public QWidget {
public:
    static constexpr int kWidth = 55;
    static constexpr int kHeight = 60;

    explicit TLPreferencesToolbarViewItem(const QRect& frame, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setDelegate(TLPreferencesToolbarViewItemDelegate* delegate) { m_delegate = delegate; }
    void setImage(const QImage& image);
    void setTitle(const QString& title);
    TLLabel* label() const { return m_label; }
    QRect imageFrame() const;
    void selectView();
    void deselectView();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    TLLabel* m_label = nullptr;
    QImage m_image;
    TLPreferencesToolbarViewItemDelegate* m_delegate = nullptr;
};

// The window itself: Escape closes it.
class TLPreferencesWindow : public QDialog {
public:
    explicit TLPreferencesWindow(QWidget* parent = nullptr) : QDialog(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TLPreferencesWindowController : public TLPreferencesWindow, public TLPreferencesToolbarViewItemDelegate {
public:
    static inline const QString kControllerName = QStringLiteral("TLPreferencesWindowController");
    using Pane = std::shared_ptr<TLPreferencesWindowControllerProtocol>;

    // With the General and Interface panes.
    explicit TLPreferencesWindowController(QWidget* parent = nullptr);
    // With the given panes (tests give panes of their own sizes).
    TLPreferencesWindowController(QList<Pane> panes, QWidget* parent);
    ~TLPreferencesWindowController() override;

    // At least a tenth of a second; 0.05 s per 100 points of the larger change of width or height.
    static double switchDurationForSizes(const QSize& from, const QSize& to);

    void initViewControllers(const QList<Pane>& panes);
    const QList<Pane>& viewControllers() const { return m_viewControllers; }
    const Pane& selectedViewController() const { return m_selectedViewController; }
    void setSelectedViewController(const Pane& pane);
    int selectedIndex() const;
    // A position past the end selects the last pane.
    void setSelectedIndex(int index);
    Pane viewControllerWithIdentifier(const QString& identifier) const;
    TLPreferencesToolbarViewItem* toolbarViewItemForIdentifier(const QString& identifier) const;
    QStringList toolbarItemIdentifiers() const;

    QWidget* container() const { return m_container; }
    QWidget* resetContainer() const { return m_resetContainer; }
    QToolBar* toolbar() const { return m_toolbar; }
    // The running pane-size animation, if any.
    QPropertyAnimation* resizeAnimation() const { return m_resizeAnimation; }
    bool isModalClosed() const { return m_modalClosed; }

    void toolbarViewItemDidSelected(TLPreferencesToolbarViewItem& item) override;
    // Asks first; only "Reset" resets.
    void requestPreferencesReset();
    void resetPreferences();
    static void setDefaultSettings();
    void closeModalWithCode(int code);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildInterface();
    void setupContentViewControllers();
    void reloadToolbarItems();
    TLPreferencesToolbarViewItem* newToolbarItemForViewController(const Pane& pane);
    void showSelectedPaneForFirstTime();
    void placePaneView(const Pane& pane);
    void selectToolbarItemOfPane(const Pane& pane);
    void resizeWindowForContentSize(const QSize& paneSize, double duration);

    bool m_modalClosed = false;
    bool m_shown = false;
    QToolBar* m_toolbar = nullptr;
    QWidget* m_toolbarItemsRow = nullptr;
    QWidget* m_container = nullptr;
    QWidget* m_resetContainer = nullptr;
    QList<TLPreferencesToolbarViewItem*> m_toolbarItems;
    QList<Pane> m_viewControllers;
    Pane m_selectedViewController;
    QPointer<TLPreferencesToolbarViewItem> m_oldSelectedItemView;
    QPointer<QPropertyAnimation> m_resizeAnimation;
};
