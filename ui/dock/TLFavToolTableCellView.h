#pragma once
// The content of a favourites row: the tool's icon, the brush's stroke preview just right of it
// (or, for a tool without a brush, the favourite's name in its rename field) and a swatch of the
// colour the favourite keeps (clear when it keeps none). Mouse events pass through to the list
// except while the name is being edited.

#include "ui/controls/TLLayersTextField.h"

#include <QLabel>
#include <QWidget>

#include <memory>

class TavTool;
class TLLayersTextFieldDelegate;

class TLFavToolTableCellView : public QWidget {
public:
    static constexpr QSize kBrushThumbnailSize{183, 40};
    static constexpr QRect kToolImageFrame{4, 11, 24, 24};
    static constexpr int kBrushGap = 3;
    static constexpr int kColorViewSize = 14;
    static constexpr int kColorViewRightMargin = 6;
    static constexpr double kColorViewCornerRadius = 2;

    explicit TLFavToolTableCellView(QWidget* parent = nullptr);

    // Shows the favourite; the name field reports the end of a rename to the delegate.
    void configureWithItem(TavTool& item, TLLayersTextFieldDelegate* textDelegate);
    // Shows the name field instead of the brush preview, editable and focused with its name selected.
    void beginRename(int row);

    QLabel* toolImageView() const { return m_toolImageView; }
    QLabel* brushImageView() const { return m_brushImageView; }
    TLLayersTextField* detailsLabel() const { return m_detailsLabel; }
    // Where the swatch is drawn, at the row's right edge.
    QRect colorViewFrame() const;
    // The swatch's colour, transparent when the favourite keeps none.
    QColor swatchColor() const { return m_swatchColor; }

    // The frame of a thumbnail scaled uniformly to fit within a frame size, at (x, 0).
    static QRect fittedFrame(QSizeF thumbnail, QSizeF frame, int x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutViews();

    QLabel* m_toolImageView;
    QLabel* m_brushImageView;
    TLLayersTextField* m_detailsLabel;
    QColor m_swatchColor = Qt::transparent;
    QSizeF m_thumbnailSize;
};
