#pragma once
// The property set of an image document: the switches and values of its on-canvas helpers
// (guides, grid, pixel grid, perspective grid, symmetry axis, snapping), its resolution and the
// mirror-view switch. Symmetry and mirror view are per-session and never saved.

#include "platform/TavGeometry.h"

#include <QStringList>

#include <memory>

class TavProperties;

namespace TavDocumentProperties {

// Adds every document property at its default to the set; the symmetry axis then stands vertical
// through the middle of a canvas of the size.
void buildPropertiesForSize(TavProperties& properties, const TavSize& size);
// A mirror (count 2) about the vertical axis through the middle of the canvas, from its top edge
// to its bottom edge.
void resetSymmetryToVertical(TavProperties& properties, const TavSize& size);
// A mirror about the horizontal axis through the middle, from the left edge to the right edge.
void resetSymmetryToHorizontal(TavProperties& properties, const TavSize& size);

// The keys of the helper sub-dictionaries.
const QStringList& guidesKeys();
const QStringList& gridKeys();
const QStringList& perspectiveGridKeys();

}  // namespace TavDocumentProperties
