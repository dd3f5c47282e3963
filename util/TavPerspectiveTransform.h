#pragma once
// Functions on the 3 x 3 projective transform that maps rects onto arbitrary quads.
// Applying a first and then b is the product b x a. Pure value functions, any thread.
//
// Affine transforms are QTransform with the usual meaning of its six affine members
// (a = m11, b = m12, c = m21, d = m22, tx = dx, ty = dy: x' = a x + c y + tx,
// y' = b x + d y + ty); its projective members are not read.

#include "util/TavGeomTypes.h"

#include <QList>

class QTransform;

// True when the nine doubles are identical byte for byte.
bool TavPerspectiveTransformEqualToTransform(const TavPerspectiveTransform& a, const TavPerspectiveTransform& b);

TavPerspectiveTransform TavPerspectiveTransformMakeTranslation(double tx, double ty);

// Maps the rect's (minX, minY) to p0, (maxX, minY) to p1, (minX, maxY) to p2 and (maxX, maxY)
// to p3; affine when the quad is a parallelogram. A rect side that is not positive is not
// scaled on its axis.
TavPerspectiveTransform TavPerspectiveTransformMakeRectToQuad(TavPoint p0, TavPoint p1, TavPoint p2, TavPoint p3,
                                                              const TavRect& rect);

// t, then a translation by (tx, ty).
TavPerspectiveTransform TavPerspectiveTransformTranslate(const TavPerspectiveTransform& t, double tx, double ty);

// first, then second (second x first).
TavPerspectiveTransform TavPerspectiveTransformConcat(const TavPerspectiveTransform& first,
                                                      const TavPerspectiveTransform& second);

bool TavPerspectiveTransformIsIdentity(const TavPerspectiveTransform& t);

// The last row is (almost) (0, 0, *); m22 is not examined.
bool TavPerspectiveTransformIsAffine(const TavPerspectiveTransform& t);

// Drops the last row.
QTransform TavAffineTransformFromPerspectiveTransform(const TavPerspectiveTransform& t);
TavPerspectiveTransform TavPerspectiveTransformFromAffineTransform(const QTransform& affine);

// Where the projective weight is exactly 0 the numerators are answered undivided.
TavPoint TavPerspectiveTransformApplyToPoint(TavPoint point, const TavPerspectiveTransform& t);

// A singular transform (determinant exactly 0) is answered unchanged, which is no inverse:
// callers that map through the result pass invertible and skip their work when it is false.
TavPerspectiveTransform TavPerspectiveTransformInvert(const TavPerspectiveTransform& t, bool* invertible = nullptr);

QList<TavPoint> TavPointsApplyPerspectiveTransform(const QList<TavPoint>& points, const TavPerspectiveTransform& t);
