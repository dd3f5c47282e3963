#pragma once
// A button bound to one tool: a click makes its tool active, it shows itself selected while the
// tool is active, and its cell highlights it while the mouse is over it, from the moment it is
// placed under the mouse. Main thread only.

#include "engine/properties/TavObserver.h"
#include "ui/dock/TLToolButtonCell.h"

#include <QAbstractButton>

#include <memory>

class TavTool;

class TLToolMacButton : public QAbstractButton {
public:
    static constexpr double kIconWhite = 0.9;

    explicit TLToolMacButton(std::shared_ptr<TavTool> tool, QWidget* parent = nullptr);
    ~TLToolMacButton() override;

    const std::shared_ptr<TavTool>& tool() const { return m_tool; }
    TLToolButtonCell& cell() { return m_cell; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    void setImage(const QImage& image);
    void buttonPressed();
    void activeToolDidChange(const TavNotification& notification);
    // Follows the mouse from where it is now: the highlight shows at once when the button lies
    // under it.
    void resetCursorRects();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void mouseEntered();
    void mouseExited();

    std::shared_ptr<TavTool> m_tool;
    std::shared_ptr<TavObserver> m_activeToolDidChangeObserver;
    TLToolButtonCell m_cell;
    bool m_selected = false;
};
