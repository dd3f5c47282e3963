#pragma once
// The pieces of the title strip, the band across the top of the main window that holds the Undo
// and Redo buttons, the strip of open documents and the New Document button.

#include <QIcon>
#include <QWidget>

// The strip's background: the theme's darker grey with a one-point line of the darkest grey along
// its bottom edge. This plain form is the one shown in full screen.
class TLTitlebarBackgroundViewFullScreen : public QWidget {
public:
    explicit TLTitlebarBackgroundViewFullScreen(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The background under the window's own strip: a double click on it maximises the window or
// restores it; single clicks do nothing.
class TLTitlebarBackgroundView : public TLTitlebarBackgroundViewFullScreen {
public:
    using TLTitlebarBackgroundViewFullScreen::TLTitlebarBackgroundViewFullScreen;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The accessory that extends the title bar downwards: 29 points in a window, 57 in full screen.
// The strip itself is 57 points in both cases, so the switch changes the state and nothing seen.
class TLTitlebarAccessoryViewController {
public:
    static constexpr int kWindowHeight = 29;
    static constexpr int kInitialWidth = 100;

    QRect viewFrame() const { return m_viewFrame; }
    void setViewFrame(const QRect& frame) { m_viewFrame = frame; }
    int fullScreenMinHeight() const { return m_fullScreenMinHeight; }
    void setFullScreenMinHeight(int height) { m_fullScreenMinHeight = height; }

private:
    QRect m_viewFrame{0, 0, kInitialWidth, kWindowHeight};
    int m_fullScreenMinHeight = kWindowHeight;
};

namespace titlebar_icons {
// The strip's artwork by image name: "UndoIcon", "RedoIcon", "CreateDocumentIcon".
QIcon iconNamed(const QString& name);
}  // namespace titlebar_icons
