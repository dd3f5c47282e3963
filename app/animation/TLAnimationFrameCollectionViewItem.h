#pragma once
// A frame of the animation strip: the frame's thumbnail fitted into a white tile, its duration
// badge (shown from 2 ticks on) and a round marker for a frame shown in every frame. The selected
// item is framed in orange, 2 points wide with corners of radius 2.

#include <QImage>
#include <QWidget>

class TLNumberBadgeView;
class TLRoundMarker;

class TLAnimationFrameCollectionViewItem : public QWidget {
public:
    static constexpr int kSelectionBorderWidth = 2;
    static constexpr double kSelectionCornerRadius = 2;

    explicit TLAnimationFrameCollectionViewItem(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    TLNumberBadgeView* durationBadgeView() const { return m_durationBadgeView; }
    TLRoundMarker* alwaysVisibleMarker() const { return m_alwaysVisibleMarker; }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_image;
    bool m_selected = false;
    TLNumberBadgeView* m_durationBadgeView = nullptr;
    TLRoundMarker* m_alwaysVisibleMarker = nullptr;
};

// The empty items before and after the frames, so that the first and the last frame can reach
// the middle of the strip.
class TLAnimationPaddingFrameCollectionViewItem : public QWidget {
public:
    explicit TLAnimationPaddingFrameCollectionViewItem(QWidget* parent = nullptr) : QWidget(parent) {}
};
