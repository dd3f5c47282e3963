/*
 * Feeds the stripes kernel its colour and origin beside the rows' values. The origin is read once,
 * when the properties are built, and the colour at every update.
 */
#include "engine/filters/render/TavStripesFilter.h"

#include "engine/filters/render/TavRenderFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/properties/TavProperties.h"


namespace {
const bool tavStripesFilterRegistered = registerFilterKind<TavStripesFilter>();
}  // namespace

void TavStripesFilter::prepareProperties() { renderproperty::startColorBlack(*this); }

void TavStripesFilter::addPropertiesAfterRows() { m_origin = renderproperty::anchorArea(*this).origin; }

void TavStripesFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    const auto operation = filterOperation();
    // Without an operation there is nothing to send to yet; m_origin keeps its value for a later
    // update.
    if (!operation) return;
    operation->setParameterForName(QVariant::fromValue(m_origin), TavStripesOperation::kOrigin);
    operation->setParameterForName(QVariant::fromValue(TavLayerFilters::colorOfItem(color())), TavStripesOperation::kColor);
}
