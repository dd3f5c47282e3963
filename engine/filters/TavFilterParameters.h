#pragma once
// The walkers over a filter's parameter rows (engine/kernels/TavFilterParameter.h): they build the
// properties from the rows and hand their values to the operation, so that a filter's rows are the
// only place its parameters are written.

#include "engine/kernels/TavFilterParameter.h"
#include "platform/TavGeometry.h"

#include <memory>
#include <span>

class TavLayerImage;
class TavOperation2;
class TavProperties;

namespace filterparameter {

// Adds the rows' properties in row order; a row spanning a side of the document takes its limits
// and default from the document's size (none without a document).
void addProperties(TavProperties& properties, std::span<const TavFilterParameter> rows, const std::shared_ptr<TavLayerImage>& document);
// A movable centre over the canvas: the two keys from 0 to the canvas's sides, starting at the
// point, stored in pixels with one decimal and not sent (the filter sends the point).
void addCanvasCentre(TavProperties& properties, const QString& keyX, const QString& keyY, TavSize canvas, TavPoint start);
// Sets the operation parameter of every row that is sent, in row order.
void writeValues(const TavProperties& properties, std::span<const TavFilterParameter> rows, TavOperation2& operation);

}  // namespace filterparameter
