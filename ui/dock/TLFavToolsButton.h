#pragma once
// The favourites button beside the tool bar: a click shows the favourites list in a popover to its
// right and a second click hides it. A press held 0.25 s opens the list while the button is still
// down; releasing over a row after dragging onto it activates that favourite and closes the list.

#include "ui/dock/TLFavToolsDelegate.h"
#include "util/TavBitmapImage.h"

#include <QAbstractButton>

#include <memory>

class TavTimer;
class TLDisabledView;
class TLFavToolsController;
class TLFirstMouseImageView;
class TLPopover;

class TLFavToolsButton : public QAbstractButton, public TLFavToolsDelegate {
public:
    static constexpr double kLongPressInterval = 0.25;
    static constexpr int kHeight = 32;
    static constexpr QMargins kBackgroundInsets{4, 1, 4, 1};
    static constexpr double kCornerRadius = 3;
    static inline const QString kImageName = QStringLiteral("ToolFav");

    explicit TLFavToolsButton(QWidget* parent = nullptr);
    ~TLFavToolsButton() override;

    TLFavToolsController* favToolController() const { return m_favToolController.get(); }
    TLPopover* favToolsPopover() const { return m_favToolsPopover.get(); }
    void setImage(const TavBitmapImage& image);
    void setBackgroundColor(const QColor& color);
    void setSelected(bool selected);

    void mouseLongPressAction();
    void onSingleClickAction();
    void buttonLongPressedEnded();
    void removeLongPressTimer() { m_longPressTimer.reset(); }
    void closePopover();
    void favToolChanged() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setIconAlpha(double alpha);
    void fitPopoverToList();

    std::unique_ptr<TLFavToolsController> m_favToolController;
    std::shared_ptr<TLPopover> m_favToolsPopover;
    bool m_popoverWasDisplayed = false;
    std::unique_ptr<TavTimer> m_longPressTimer;
    bool m_isLongPressMouseChanged = false;
    bool m_isLongPress = false;
    TLDisabledView* m_bgView = nullptr;
    TLFirstMouseImageView* m_offImageView = nullptr;
    TLFirstMouseImageView* m_onImageView = nullptr;
    TavBitmapImage m_image;
};
