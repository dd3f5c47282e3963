#pragma once
// A ruler of the canvas dock: marks and numbered labels in the ruler unit (pixels, inches,
// centimetres, millimetres or points) that follow the zoom, pan and rotation of the active
// canvas. The unit comes from "TLSettingRulerUnitKey" and follows the settings' "units" property,
// so both rulers change together when the unit menu is used.
//
// Marks are spaced at least 15 points apart in steps of 5 and 2; labels stand at least 50 points
// apart and count the distance from the picture's origin without sign. The ruler is 18 points
// thick; its marks stand on the edge next to the picture. Main thread only.

#include "engine/canvasview/TLRulersView.h"

#include <QList>
#include <QString>

class TavNotification;

class TLRulerView : public TLRulersView {
public:
    static constexpr double kThickness = 18;
    static constexpr float kMinimumMarkDistance = 15;
    static constexpr float kMinimumLabelDistance = 50;
    enum Unit : qint64 { kPixels = 0, kInches = 1, kCentimetres = 2, kMillimetres = 3, kPoints = 4 };
    enum Orientation : int { kHorizontal = 0, kVertical = 1 };

    struct Mark {
        double position;
        // 0 for a labelled mark, 10 for a mid mark, 13 for the others.
        int inset;
    };
    struct Label {
        double position;
        QString text;
    };

    explicit TLRulerView(Side side, QWidget* parent = nullptr);
    ~TLRulerView() override;

    int rulerOrientation() const { return m_rulerOrientation; }
    void setRulerOrientation(int orientation) { m_rulerOrientation = orientation; }
    qint64 unit() const { return m_unit; }
    // Stores the unit and redraws at once.
    void changeDisplayUnit(qint64 unit);
    // Document pixels per unit at the active image's resolution.
    double conversionFactor() const;
    // 5, 2, 5, 2, ... from index 1 up; 2 from index 0 down.
    float stepForIndex(int index) const;

    // The mark layout at the active canvas's scale.
    void computeMarkValues();
    // The mark layout for a canvas scale (view points per document pixel along the ruler).
    void computeMarkValuesForScale(float scale);
    float unitDistance() const { return m_unitDistance; }
    float markDistance() const { return m_markDistance; }
    int marksToMidMark() const { return m_marksToMidMark; }
    int marksToBigMark() const { return m_marksToBigMark; }
    int marksBetweenLabels() const { return m_marksBetweenLabels; }

    // What the drawing puts on [a, b] of the ruler's axis, with the picture's origin at o, after
    // the mark layout was computed.
    QList<Mark> marksInRange(double a, double b, double origin) const;
    QList<Label> labelsInRange(double a, double b, double origin) const;
    // The picture's origin along the ruler's axis, in the ruler's coordinates.
    double pictureOrigin() const;

    void propertyValueChanged(const TavNotification& notification);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawMarks(QPainter& painter, const QList<Mark>& marks) const;
    void drawLabels(QPainter& painter, const QList<Label>& labels) const;

    float m_unitDistance = 0;
    float m_markDistance = 0;
    int m_marksToMidMark = 0;
    int m_marksToBigMark = 0;
    int m_marksBetweenLabels = 0;
    QList<float> m_stepUpCycle{5, 2};
    QList<float> m_stepDownCycle{0.5f};
    qint64 m_unit = kPixels;
    int m_rulerOrientation = kHorizontal;
};
