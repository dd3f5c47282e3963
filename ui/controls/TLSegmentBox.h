#pragma once
// A caption and a segment control. The row is laid out only once a caption text or a caption
// width is given; until then the control sits at the origin and the caption has no size.

#include "ui/controls/TLControlBox.h"

class TLSegmentControl;

class TLSegmentBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLSegmentBox(const QRect& frame, QWidget* parent = nullptr);

    // Sets the caption's text and, for any text but the null one, lays the row out.
    void setLabelString(const QString& text) override;
    qint32 labelWidth() const { return m_labelWidth; }
    // Keeps the width and lays the row out.
    void setLabelWidth(qint32 width);
    void updateFrames();
    TLSegmentControl* segment() const { return m_segment; }

private:
    void commonInit();

    qint32 m_labelWidth = 0;
    TLSegmentControl* m_segment = nullptr;
};
