/*
 * Gives the checkerboard operation what the parameter rows leave out: the board's corner, stored
 * when the properties are built, and the two colours, read from their slots at each update.
 */
#include "engine/filters/render/TavCheckerboardFilter.h"

#include "engine/filters/render/TavRenderFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavCheckerboardFilterRegistered = registerFilterKind<TavCheckerboardFilter>();
}  // namespace

void TavCheckerboardFilter::prepareProperties() { renderproperty::startColorBlack(*this); }

void TavCheckerboardFilter::addPropertiesAfterRows() { m_origin = renderproperty::anchorArea(*this).origin; }

void TavCheckerboardFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    const auto operation = filterOperation();
    // With no operation yet there is nothing to write to, so the colours and corner wait for a
    // later update.
    if (!operation) return;
    operation->setParameterForName(QVariant::fromValue(m_origin), TavCheckerboardOperation::kOrigin);
    operation->setParameterForName(QVariant::fromValue(TavLayerFilters::colorOfItem(colorInSlot(0))), TavCheckerboardOperation::kColor);
    // The second colour lives in slot 2, not slot 1.
    operation->setParameterForName(QVariant::fromValue(TavLayerFilters::colorOfItem(colorInSlot(2))), TavCheckerboardOperation::kColor2);
}
