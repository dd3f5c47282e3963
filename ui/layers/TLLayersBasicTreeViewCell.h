#pragma once
// What the three cells of the layers list share: the layer's name in a rename field, the eye
// button, the lock and effect badges and the information line, laid out from the row's level.
// A cell keeps the small state it shows, changes its own icons at once when its buttons are
// pressed and reports the press to its delegate; it never changes the model itself. The panel
// configures each reused cell with one layout call.
//
// The base lays out the eye on the left and the badges on the right; a cell places what lies
// between (arrow, thumbnail, mask badge) and says where the title starts.

#include <QWidget>

class QLabel;
class QPushButton;
class TLLayerCellDelegate;
class TLLayersTextField;

class TLLayersBasicTreeViewCell : public QWidget {
public:
    static constexpr int kIconSize = 16;
    static constexpr int kBadgeSize = 16;

    explicit TLLayersBasicTreeViewCell(QWidget* parent = nullptr);

    // The layout operations of the three cells; the base's do nothing.
    virtual void updateLayoutWithTitleLevelVisibleEffectLock(const QString& title, qint64 level, bool visible, qint32 effect, qint64 lock);
    virtual void updateLayoutWithTitleLevelVisibleEffectLockMask(const QString& title, qint64 level, bool visible, qint32 effect, qint64 lock,
                                                                 qint32 mask);
    virtual void updateLayoutWithTitleLevelVisibleEffectExpandedLock(const QString& title, qint64 level, bool visible, qint32 effect,
                                                                     bool expanded, qint64 lock);

    // Lock types 2 to 6 show their badge tinted light grey; any other type hides it.
    void updateLockImage();
    // The eye button's action: with Option (Alt) held the Option variant, else the plain one.
    void visibleButtonAction(Qt::KeyboardModifiers modifiers);
    // Each cell provides both; the base's throw.
    virtual void visibilityButtonTapped();
    virtual void visibilityButtonTappedWithOptionKey();
    // The eye shows "LayerVisibleOnMac" when visible, else "LayerVisibleOffMac".
    void setImageVisibleButton();
    // Effect 0 hides the badge, 1 tints it white 0.7, 2 black (effects switched off on the layer),
    // another value leaves it; the badge moves right of the lock badge when there is one.
    void updateEffectImage();

    QLabel* lockView() const { return m_lockView; }
    QLabel* infoLabel() const { return m_infoLabel; }
    TLLayersTextField* titleCell() const { return m_titleCell; }
    QPushButton* visibleButton() const { return m_visibleButton; }
    QLabel* fxView() const { return m_fxView; }
    qint64 lockType() const { return m_lockType; }
    void setLockType(qint64 lockType) { m_lockType = lockType; }
    // Whether the layer is shown (named apart from QWidget::isVisible, which it must not hide).
    bool isLayerVisible() const { return m_isVisible; }
    void setIsLayerVisible(bool visible) { m_isVisible = visible; }
    qint32 effect() const { return m_effect; }
    void setEffect(qint32 effect) { m_effect = effect; }
    // Moves the title (and the information line under it) vertically.
    int titleVerticalOffset() const { return m_titleVerticalOffset; }
    void setTitleVerticalOffset(int offset);
    // The indentation of the row's content after the eye, from the level.
    double leftMarginConstraint() const { return m_leftMarginConstraint; }
    // The effect badge's distance from its anchor, the right edge.
    double fxViewOriginX() const { return m_fxViewOriginX; }
    // Where the row's content starts (thumbnail x, or arrow x - 4), recorded at each layout.
    float leftOffset() const { return m_leftOffset; }
    // Not owned.
    TLLayerCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(TLLayerCellDelegate* delegate) { m_delegate = delegate; }

    // The named image of the application as shown in a cell (null pixmap when missing).
    static QPixmap cellPixmap(const QString& imageName);

protected:
    // Flips the eye at once and tells the delegate; nothing while the active document cannot show
    // menus.
    void tapVisibilityButton();
    void tapVisibilityButtonWithOptionKey();
    void setLeftMarginConstraint(double margin);
    // Sets the title when one is given, lays out and records where the content starts.
    void finishLayoutWithTitle(const QString& title);
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Places the cell's own content from x and answers where the title starts.
    virtual int layoutContent(int x);
    // Where the content starts, as the cell records it.
    virtual float contentOffset() const { return 0; }
    void layoutSubviews();

private:
    QLabel* m_lockView;
    QLabel* m_infoLabel;
    TLLayersTextField* m_titleCell;
    QPushButton* m_visibleButton;
    QLabel* m_fxView;
    qint64 m_lockType = 1;
    bool m_isVisible = true;
    qint32 m_effect = 0;
    int m_titleVerticalOffset = 0;
    double m_leftMarginConstraint = 0;
    double m_fxViewOriginX = 10;
    float m_leftOffset = 0;
    Qt::KeyboardModifiers m_pressModifiers;
    TLLayerCellDelegate* m_delegate = nullptr;
};
