#pragma once
// A button of the tool bar: it shows the current tool of one tool pack, light on the dark bar, or
// dark on a light tile while its pack holds the active tool, with a small arrow when the pack has
// more tools. It follows the active tool within its pack.
//
// Presses: a click activates the tool (through the delegate); a press held 0.25 s, or a click on
// the selected button of a pack with more tools (0.2 s later, unless a second click comes first),
// asks the delegate to offer the pack's tools; a double click runs the tool's double-tap action.
//
// Keys: every button watches the application's keys. A key whose letter is a tool's shortcut
// switches to that tool; holding the key until it repeats, or using the tool while it is held,
// switches back to the previous tool when it is released. The space bar is kept from every other
// widget. While the active tool's own text field edits, or any text is being typed into a field,
// keys pass on untouched. The filter that handles a key first keeps its state, so every button's
// filter may handle any key. Main thread only.

#include "engine/properties/TavObserver.h"
#include "platform/TavColor.h"
#include "util/TavBitmapImage.h"

#include <QAbstractButton>
#include <QPoint>
#include <QVariantMap>

#include <memory>
#include <optional>

class QKeyEvent;
class TavTimer;
class TavTool;
class TLToolIconView;
class TLToolMacButtonDelegate;
class TLToolTileView;

class TLToolMacButton2 : public QAbstractButton {
public:
    static constexpr double kLongPressInterval = 0.25;
    static constexpr float kDoubleClickDelay = 0.2f;
    static constexpr QMargins kTileInsets{4, 1, 4, 1};
    static constexpr int kArrowRightMargin = 7;
    static constexpr int kArrowBottomMargin = 3;
    static constexpr double kPressedAlpha = 0.5;
    static inline const QString kArrowImageName = QStringLiteral("ToolSubtoolsArrow");

    TLToolMacButton2(const QRect& frame, std::shared_ptr<TavTool> tool, bool hasSubTools, QWidget* parent = nullptr);
    ~TLToolMacButton2() override;

    const std::shared_ptr<TavTool>& tool() const { return m_tool; }
    void setTool(std::shared_ptr<TavTool> tool);
    bool subtools() const { return m_subtools; }
    void setSubtools(bool subtools) { m_subtools = subtools; }
    TLToolMacButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(TLToolMacButtonDelegate* delegate) { m_delegate = delegate; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool isLongPressMouseChanged() const { return m_isLongPressMouseChanged; }
    void setIsLongPressMouseChanged(bool changed) { m_isLongPressMouseChanged = changed; }
    // Where, on the screen, the mouse was released last: the tool bar picks the sub-tool under it.
    QPoint mouseLocation() const { return m_mouseLocation; }

    // --- Look -----------------------------------------------------------------------------------
    void setImage(const TavBitmapImage& image);
    void setBackgroundColor(const QColor& color);
    TLToolTileView* bgView() const { return m_bgView; }
    TLToolIconView* offImageView() const { return m_offImageView; }
    TLToolIconView* onImageView() const { return m_onImageView; }
    TLToolIconView* arrowOffImageView() const { return m_arrowOffImageView; }
    TLToolIconView* arrowOnImageView() const { return m_arrowOnImageView; }

    void activeToolDidChange(const TavNotification& notification);

    // --- Mouse ----------------------------------------------------------------------------------
    void mouseLongPressAction();
    // The click is over; flags in the engine's layout.
    void onSingleClickAction(uint64_t modifierFlags);
    void onDoubleClickAction();
    void onDoubleClickTimeout();
    void removeLongPressTimer();
    void removeDoubleClickTimer();
    bool isLongPressTimerRunning() const { return m_longPressTimer != nullptr; }
    bool isDoubleClickTimerRunning() const { return m_doubleClickTimer != nullptr; }

    // --- Keys -----------------------------------------------------------------------------------
    bool performBasicKeyEquivalent(const QKeyEvent& event);
    void setShourtcutButtonForTool(const std::shared_ptr<TavTool>& tool, const QKeyEvent& event);
    // The tool a pack shows: the one at the index remembered for it (rememberedIndexes, read once
    // for all packs), else its first.
    static std::shared_ptr<TavTool> currentToolInPackWithIndexes(qint64 pack, const QVariantMap& indexes);
    static QVariantMap rememberedIndexes();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isToolActive() const;
    // Shows the active tool when it is of the button's pack, selected; else the unselected look.
    void followActiveTool();
    void setIconAlpha(double alpha);
    void removeImageViews();
    TLToolIconView* addImageView(const TavBitmapImage& image, const TavColor& tint, const QRect& frame);
    void updateToolTip();
    // The key monitors: YES consumes the event.
    bool keyDown(const QKeyEvent& event);
    void keyUp(const QKeyEvent& event);

    std::shared_ptr<TavTool> m_tool;
    bool m_subtools = false;
    TLToolMacButtonDelegate* m_delegate = nullptr;
    bool m_selected = false;
    std::shared_ptr<TavObserver> m_activeToolDidChangeObserver;
    TLToolTileView* m_bgView = nullptr;
    TLToolIconView* m_offImageView = nullptr;
    TLToolIconView* m_onImageView = nullptr;
    TLToolIconView* m_arrowOffImageView = nullptr;
    TLToolIconView* m_arrowOnImageView = nullptr;
    bool m_isLongPress = false;
    bool m_isLongPressMouseChanged = false;
    std::unique_ptr<TavTimer> m_longPressTimer;
    std::unique_ptr<TavTimer> m_doubleClickTimer;
    std::optional<QString> m_charactersBeingPressed;
    bool m_performingEvent = false;
    bool m_isKeyRepeat = false;
    // The click count of the press being tracked (Qt counts no clicks; the input mapping does).
    int m_pressClickCount = 0;
    QPoint m_mouseLocation;
};
