#pragma once
// The "Drag down to save" hint of the preview views: a dark grey strip with the words in light
// grey. Shown, it stands fully opaque above its siblings and fades out over a quarter second after
// five seconds (the event loop's timers run inside a modal editor's own loop too); hidden, it goes
// at once with no fade to follow. Its owner places the strip and the words. Main thread only.

#include "ui/controls/TLDarkGrayView.h"

#include <memory>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class TavTimer;

class TLDragInfoStrip : public TLDarkGrayView {
public:
    static constexpr double kFadeDelay = 5.0;
    static constexpr int kFadeMilliseconds = 250;

    explicit TLDragInfoStrip(QWidget* parent);
    ~TLDragInfoStrip() override;

    QLabel* label() const { return m_label; }
    void showHint();
    // Fades out from the opacity of the moment.
    void fadeOut();
    void hideHint();
    // Drops the fade that a shown hint waits for.
    void cancelPendingFade();
    bool hasPendingFade() const { return m_fadeTimer != nullptr; }
    double opacity() const;

private:
    QLabel* m_label = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QPropertyAnimation* m_fade = nullptr;
    std::unique_ptr<TavTimer> m_fadeTimer;
};
