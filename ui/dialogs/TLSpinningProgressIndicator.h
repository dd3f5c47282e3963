#pragma once
// The busy indicator of the export choices: twelve spokes, one brighter, turning while animated.
// It is painted on the event loop, so it turns while the dialog waits for a render to start and
// stands still while the render itself holds the main thread.

#include <QTimer>
#include <QWidget>

class TLSpinningProgressIndicator : public QWidget {
public:
    static constexpr int kSpokeCount = 12;

    explicit TLSpinningProgressIndicator(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer.isActive(); }
    // The brightest spoke, 0 ... kSpokeCount - 1; it moves by one at every step of the animation.
    int leadingSpoke() const { return m_leadingSpoke; }

    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_leadingSpoke = 0;
};
