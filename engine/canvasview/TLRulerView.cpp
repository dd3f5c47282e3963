/*
 * Turns the active canvas's scale and the chosen unit into evenly spaced marks and labels and
 * paints them along the ruler. Each paint first computes the layout into members, then derives the
 * marks and labels for the ruler's length from that layout and the picture's origin. The range
 * methods return empty lists as long as no layout was computed. The unit is read from the settings
 * at construction and later replaced through a notification, whose handler also stores it.
 */
#include "engine/canvasview/TLRulerView.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavColorAdditions.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// Distance from a mark's line to the next label's baseline, and the label's offsets.
constexpr double kLabelOffsetAlong = 3;
constexpr double kLabelOffsetAcross = 6;
// Measured from the left ruler's outer edge, not from the picture's edge as for the top ruler.
constexpr double kLeftLabelBaseline = 13;
constexpr double kLeftLabelOffsetAlong = 4;
constexpr float kMarkWhite = 0.5f;
constexpr float kLabelWhite = 0.6f;

// A zero divisor matches nothing instead of dividing by zero. Negative values work too, since -20
// % 10 is 0.
bool divides(int divisor, qint64 value) { return divisor != 0 && value % divisor == 0; }

QFont rulerFont()
{
    QFont font(QStringLiteral("Helvetica Neue"));
    font.setPixelSize(9);
    return font;
}

std::shared_ptr<TavProperty> settingsUnitsProperty()
{
    const auto properties = TLSettings::sharedInstance().properties();
    return properties ? properties->propertyForKey(QStringLiteral("units")) : nullptr;
}

}  // namespace

TLRulerView::TLRulerView(Side side, QWidget* parent) : TLRulersView(side, parent)
{
    m_unit = TLSettings::integerForKey(TLSettingRulerUnitKey);
    // No object is named here, so propertyValueChanged has to pick out the units property itself.
    // The lambda holds a bare this, which is why the destructor must remove the observer.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { propertyValueChanged(n); }, TavPropertyValueChangedNotification);
}

TLRulerView::~TLRulerView() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

// Leaves the stored setting alone; propertyValueChanged writes it first and then comes here.
void TLRulerView::changeDisplayUnit(qint64 unit)
{
    m_unit = unit;
    repaint();
}

void TLRulerView::propertyValueChanged(const TavNotification& notification)
{
    const auto units = settingsUnitsProperty();
    if (!units || notification.object<TavProperty>() != units) return;
    const auto unit = qint32(units->value());
    TLSettings::setIntegerForKey(unit, TLSettingRulerUnitKey);
    changeDisplayUnit(unit);
}

double TLRulerView::conversionFactor() const
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // Without an active image the resolution counts as 72, which makes a point one pixel.
    // Centimetres and millimetres start from their length in points: at a resolution of 144 a
    // centimetre is 28.35 / (72 / 144) = 56.7 pixels.
    const float r = image ? float(image->properties()->integerForKey(QStringLiteral("resolution"))) : 72.0f;
    switch (m_unit) {
    case kInches: return r;
    case kCentimetres: return 28.35f / (72.0f / r);
    case kMillimetres: return 2.835f / (72.0f / r);
    case kPoints: return r / 72.0f;
    default: return 1;
    }
}

float TLRulerView::stepForIndex(int index) const
{
    if (index >= 1) return m_stepUpCycle[(index - 1) % m_stepUpCycle.size()];
    // The down cycle holds a factor below one, so it is inverted: 1 / 0.5 = 2.
    return 1 / m_stepDownCycle[(-index) % m_stepDownCycle.size()];
}

void TLRulerView::computeMarkValues()
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    const TavSize scale = canvas ? canvas->imageScaleInCanvasSpace() : TavSize(1, 1);
    computeMarkValuesForScale(float(topRuler() ? scale.width : scale.height));
}

// Walks the step cycle to a mark distance near the minimum, then to a label distance, and last
// lets the unit decide how many marks fill a label. In pixels at scale 1, the mark distance grows
// from 1 by 5, 2 and 5 to 50, and the label distance from 1 by 2, 5, 2 and 5 to 100. The unit rule
// then puts ten marks into those 100 points, 10 apart.
void TLRulerView::computeMarkValuesForScale(float scale)
{
    m_unitDistance = m_markDistance = float(conversionFactor()) * scale;
    // Nothing to lay out on a degenerate scale (an empty view): the loops below would not end.
    if (!(m_unitDistance > 0) || !std::isfinite(m_unitDistance)) {
        m_marksBetweenLabels = m_marksToMidMark = m_marksToBigMark = 0;
        return;
    }
    int i = 0;
    while (m_markDistance > kMinimumMarkDistance) {
        m_markDistance /= stepForIndex(i);
        --i;
    }
    // The loop above can end one step below the minimum, and this one goes back up by the same
    // factor. A distance of 100 is halved to 12.5 with i at -3, then doubled to 25 with i at -2.
    while (m_markDistance < kMinimumMarkDistance) {
        ++i;
        m_markDistance *= stepForIndex(i);
    }
    m_marksToMidMark = int(std::lround(stepForIndex(i + 1)));
    m_marksToBigMark = int(std::lround(stepForIndex(i + 2))) * m_marksToMidMark;
    // Starts again from the unit and grows by whole factors, so labels stand at whole multiples of
    // the unit.
    float d = m_unitDistance;
    for (int j = i + 1; d < kMinimumLabelDistance; ++j)
        d *= stepForIndex(j);
    const float u = m_unitDistance;
    // Keeps the label distance d and fits the marks into it anew, replacing the distance found by
    // the loops: an inch of 72 points gets 8 marks, 9 points apart.
    const auto labelsEvery = [&](int marks, int midMarks) {
        m_marksBetweenLabels = marks;
        m_marksToMidMark = midMarks;
        m_markDistance = d / float(marks);
    };
    switch (m_unit) {
    case kPixels:
    case kPoints:
        if (u < 13) labelsEvery(10, 5);
        else if (u > 30 && u < 50) labelsEvery(2, 1);
        else m_marksBetweenLabels = int(std::lround(d / m_markDistance));
        break;
    case kInches:
        if (u > 300) labelsEvery(16, 8);
        else labelsEvery(8, 4);
        break;
    case kCentimetres:
    case kMillimetres: labelsEvery(10, 5); break;
    default: m_marksBetweenLabels = int(std::lround(d / m_markDistance));
    }
}

QList<TLRulerView::Mark> TLRulerView::marksInRange(double a, double b, double origin) const
{
    QList<Mark> marks;
    if (!(m_markDistance > 0)) return marks;
    // Pixels and points that span more than the label distance keep only the labelled marks.
    const bool labelledOnly = (m_unit == kPixels || m_unit == kPoints) && m_unitDistance > kMinimumLabelDistance;
    // Indices count from the picture's origin, so a mark keeps its rank as labelled or mid mark
    // while the picture is panned. Both ends are rounded outward to cover the whole range.
    const auto first = qint64(std::floor((a - origin) / m_markDistance));
    const auto end = qint64(std::ceil((b - origin) / m_markDistance));
    for (qint64 i = first; i < end; ++i) {
        const bool labelled = divides(m_marksBetweenLabels, i);
        if (labelledOnly && !labelled) continue;
        const int inset = labelled ? 0 : divides(m_marksToMidMark, i) ? 10 : 13;
        // The half puts the line on a pixel's centre rather than on the border between two: 20.7
        // becomes 20.5.
        marks.append({std::floor(double(i) * m_markDistance + origin) + 0.5, inset});
    }
    return marks;
}

QList<TLRulerView::Label> TLRulerView::labelsInRange(double a, double b, double origin) const
{
    QList<Label> labels;
    const double spacing = double(m_marksBetweenLabels) * m_markDistance;
    if (!(spacing > 0)) return labels;
    const auto last = qint64(std::floor((b - origin) / spacing));
    // Starts with the label at or before a, because its text may still reach into the range.
    for (auto j = qint64(std::floor((a - origin) / spacing)); j <= last; ++j) {
        const double p = double(j) * spacing + origin;
        // Written as a whole number: 200 points before the origin, at a unit distance of 2, reads
        // 100.
        labels.append({p, QString::asprintf("%1.f", std::abs(p - origin) / m_unitDistance)});
    }
    return labels;
}

double TLRulerView::pictureOrigin() const
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    QWidget* view = canvas ? canvas->canvasView() : nullptr;
    if (!view) return 0;
    // The picture's top-left corner, as the canvas's own (top-left based) view sees it.
    const QPointF origin = mapFromGlobal(view->mapToGlobal(canvas->convertPointFromDocumentSpaceToOpenGL(TavPoint::zero()).toQPointF()));
    return topRuler() ? origin.x() : origin.y();
}

void TLRulerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    fillBackground(painter, event->rect());
    painter.setFont(rulerFont());
    computeMarkValues();
    const double origin = pictureOrigin();
    const QRect bounds = rect();
    const double a = topRuler() ? bounds.left() : bounds.top();
    // QRect's right and bottom name the last pixel inside, so one is added for an open end: a
    // ruler 200 long runs from 0 to 200, not 199.
    const double b = topRuler() ? bounds.right() + 1 : bounds.bottom() + 1;
    drawMarks(painter, marksInRange(a, b, origin));
    drawLabels(painter, labelsInRange(a, b, origin));
}

void TLRulerView::drawMarks(QPainter& painter, const QList<Mark>& marks) const
{
    painter.setPen(QPen(QColor::fromRgbF(kMarkWhite, kMarkWhite, kMarkWhite), 1));
    for (const Mark& mark : marks) {
        if (topRuler()) painter.drawLine(QPointF(mark.position, kThickness), QPointF(mark.position, mark.inset));
        else painter.drawLine(QPointF(kThickness, mark.position), QPointF(mark.inset, mark.position));
    }
}

void TLRulerView::drawLabels(QPainter& painter, const QList<Label>& labels) const
{
    painter.setPen(QColor::fromRgbF(kLabelWhite, kLabelWhite, kLabelWhite));
    const double descent = painter.fontMetrics().descent();
    for (const Label& label : labels) {
        if (topRuler()) {
            painter.drawText(QPointF(label.position + kLabelOffsetAlong, kThickness - kLabelOffsetAcross - descent), label.text);
            continue;
        }
        // Turned to read upward, its foot towards the picture.
        painter.save();
        painter.translate(kLeftLabelBaseline, label.position - kLeftLabelOffsetAlong);
        // After the turn the text's x axis runs up the ruler and its y axis towards the picture.
        // The negative descent below therefore moves the baseline away from the picture. Without
        // the save and restore, the turns would add up from label to label.
        painter.rotate(-90);
        painter.drawText(QPointF(0, -descent), label.text);
        painter.restore();
    }
}
