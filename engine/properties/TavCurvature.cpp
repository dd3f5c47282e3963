#include "engine/properties/TavCurvature.h"

std::shared_ptr<TavCurvature> TavCurvature::createWithTypeWithMinWithMax(qint64 type, double minValue, double maxValue)
{
    std::shared_ptr<TavCurvature> curvature(new TavCurvature);
    curvature->m_curvatureType = type;
    curvature->m_minValue = minValue;
    curvature->m_maxValue = maxValue;
    return curvature;
}

double TavCurvature::getCurvatureValueForValueWithMinWithMax(double position, double, double)
{
    return position;
}

double TavCurvature::getValueForCurvatureValueWithMinWithMax(double value, double, double)
{
    return value;
}
