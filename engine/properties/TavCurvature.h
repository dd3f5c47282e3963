#pragma once
// Slider curvature, as far as a property needs it now: the type and the two mappings between
// slider positions and values. The piecewise tables are not built yet, so every curvature is the
// identity (as one of type 0 is).

#include <QtGlobal>

#include <memory>

class TavCurvature {
public:
    // initWithType:withMin:withMax:
    static std::shared_ptr<TavCurvature> createWithTypeWithMinWithMax(qint64 type, double minValue, double maxValue);
    virtual ~TavCurvature() = default;

    qint64 curvatureType() const { return m_curvatureType; }
    void setCurvatureType(qint64 type) { m_curvatureType = type; }
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }

    // Slider position -> value, and value -> slider position.
    virtual double getCurvatureValueForValueWithMinWithMax(double position, double minValue, double maxValue);
    virtual double getValueForCurvatureValueWithMinWithMax(double value, double minValue, double maxValue);

protected:
    TavCurvature() = default;

private:
    double m_minValue = 0;
    double m_maxValue = 0;
    qint64 m_curvatureType = 0;
};
