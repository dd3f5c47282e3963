/*
 * Holds independent segments as pairs of document points and turns them into one view-space path
 * at each drawing pass, so a changed canvas transform needs no update here.
 */
#include "engine/canvas/TavLinesHelper.h"

#include "engine/canvas/TavOutlineStyle.h"

void TavLinesHelper::addLinePointsP1AndP2(const TavPoint& p1, const TavPoint& p2)
{
    m_linePoints.append({p1, p2});
    redraw();
}

void TavLinesHelper::addLinePointsP1AndP2AtIndex(const TavPoint& p1, const TavPoint& p2, qsizetype index)
{
    m_linePoints.insert(index, {p1, p2});
    redraw();
}

void TavLinesHelper::moveLinePointsAtIndexToP1AndP2(qsizetype index, const TavPoint& p1, const TavPoint& p2)
{
    // The index must exist; putting the segment back at the same place keeps the numbering of the
    // others.
    m_linePoints.removeAt(index);
    addLinePointsP1AndP2AtIndex(p1, p2, index);
}

QPainterPath TavLinesHelper::outlinePath() const
{
    QList<TavPoint> ends;
    ends.reserve(m_linePoints.size() * 2);
    // Flattened so that one call converts them: segment i has its ends at 2i and 2i + 1.
    for (const auto& [p1, p2] : m_linePoints) ends << p1 << p2;
    const QList<TavPoint> view = TavOutlineViewPoints(canvas(), ends);
    QPainterPath path;
    for (qsizetype i = 0; i + 1 < view.size(); i += 2) {
        path.moveTo(view[i].toQPointF());
        path.lineTo(view[i + 1].toQPointF());
    }
    return path;
}

void TavLinesHelper::drawHelperWithRect(const TavRect&, QPainter& painter)
{
    if (hidden()) return;
    TavStrokeOutline(painter, outlinePath());
}
