#pragma once
// The document's geometry: its canvas size and orientation as commands (resize, trim, reveal,
// crop, rotate, flip, transform), its colour profile assigned or matched, and colour sampling of
// the merged picture and of single layers. Its rules:
// - Every command that changes the canvas is one whole-document undo step opened by the core's
//   fullUndoStart and closed by fullUndoEnd, so that each direction sets the canvas size first
//   and ends with the view refitted; a rotation or flip registers its inverse transform instead.
// - The perspective grid and the symmetry axis keep their place on the pixels through every
//   canvas change, with their old values as the undo.
// - Assigning a profile changes the name alone; matching converts every content layer first, and
//   a profile without ICC data of its own is refused before anything is converted.
// - Sampling reads the merged picture at full resolution and brings only the display tiles it
//   touches up to date; a point without a tile reads clear.
// It keeps only the inverse of the rotation or flip that runs.

#include "engine/layers/TavMerger.h"
#include "platform/TavColor.h"
#include "platform/TavGeometry.h"
#include "util/TavGeomTypes.h"

#include <QColorSpace>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TavImage3;
class TavStorage2;

class TavImageGeometry {
public:
    using MergerPtr = std::shared_ptr<TavMerger>;

    explicit TavImageGeometry(TavImage3& image) : m_image(image) {}
    TavImageGeometry(const TavImageGeometry&) = delete;
    TavImageGeometry& operator=(const TavImageGeometry&) = delete;

    // ---- Image size, canvas and orientation (TavImageGeometryCanvas.cpp, TavImage3Orientation.cpp) -----
    // The Image menu: the size and profile dialogs open as modal sheets.
    void imageResizeImage();
    void imageResizeCanvas();
    void imageAssignColorProfile();
    void imageMatchColorProfile();
    bool imageCanResizeImage() const { return true; }
    bool imageCanResizeCanvas() const { return true; }
    bool imageCanTrim() const { return true; }
    bool imageCanRevealAll() const { return true; }
    bool imageCanManageColorProfile() const { return true; }
    bool imageCanTransform() const { return true; }
    bool imageCanCropToSelection() const;
    // Trims to the bounds of what is not background: transparent pixels, the top-left pixel's
    // colour, the bottom-right pixel's colour. Nothing happens when the bounds are empty or the
    // canvas already.
    void imageTrimTransparent();
    void imageTrimTopLeft();
    void imageTrimBottomRight();
    // The canvas grows to show every layer's content, as the step "Reveal All".
    void imageRevealAll();
    // The canvas becomes the selection's bounds, cutting the layers; nothing without a selection.
    void imageCropToSelection();
    // The displayed picture's trim bounds (modes 1 transparent, 2 top-left colour, 3 bottom-right
    // colour) and smart bounds; the zero rectangle without a display buffer.
    TavRect trimContentBoundsWithMode(int mode);
    TavRect smartContentBounds();
    void trimToBoundsUndoTitle(const TavRect& bounds, const QString& title);
    // Where the old picture's top-left corner lands in the new canvas for an anchor from 1
    // (Center) to 9 (Bottom Right); halves round away from zero; other anchors give (0, 0).
    static TavPoint canvasOffsetForAnchor(TavSize oldSize, TavSize newSize, int anchor);
    // The resize-canvas dialog's command, as the step "Resize Canvas".
    void resizeCanvasToAnchorExtensionColorCrop(TavSize size, int anchor, const std::optional<TavColor>& color, bool crop);
    // The bottom raster layer's corner colour when its four corner pixels are exactly equal.
    std::optional<TavColor> extensionColorForCanvasResize();
    // The canvas becomes the size with the old picture at the offset, as one whole-document step;
    // with crop, what falls outside is cut from the layers and the selection. The colour fills
    // the new margins of the bottom raster layer. A feature session is opened for it unless one runs.
    void resizeCanvasToOffsetExtensionColorCropUndoTitle(TavSize size, TavPoint offset, const std::optional<TavColor>& color, bool crop,
                                                         const QString& title);
    // Resamples every layer and the selection to the size, records "resolution", as one step.
    void resizeToInterpolationResolution(TavSize size, int interpolation, int resolution);
    // The picture becomes a copy of the source's (canvas size, layers, resolution, colour profile)
    // as one whole-document step; the selection stays on its pixels, cut to the new canvas, and
    // the topmost copied layer is active.
    void replaceContentWithImageUndoTitle(const TavImage3& source, const QString& title);
    // Keep the perspective grid's points (fractions of the size) on their pixels after a canvas
    // change; the points' old values are the undo.
    void perspectiveResizeToOffset(TavSize size, TavPoint offset);
    void updatePerspectivePointsP1P2P3(TavPoint p1, TavPoint p2, TavPoint p3);
    // The symmetry axis scaled / moved, each with the old points as its undo (no step of its own).
    void scaleSymmetry(TavPoint scale);
    void udpateSymmetryP1P2(TavPoint p1, TavPoint p2);
    // Rotations and flips of the whole picture: each is undone by its inverse transform.
    void imageTransformRotate90Right();
    void imageTransformRotate90Left();
    void imageTransformRotate180();
    void imageTransformFlipHorizontal();
    void imageTransformFlipVertical();
    void imageTransformRotate(double angle);
    // Every layer and the selection through the transform, the canvas fitted to the result, as
    // the step "Transform Image".
    void imageTransformPerspective(const TavPerspectiveTransform& transform);
    // The active canvas fits / fills its view with the picture.
    void scaleToFit();
    void scaleToFill();
    // Set only while a rotation or flip runs: its inverse, registered instead of a full undo.
    const std::optional<TavPerspectiveTransform>& undoTransformValue() const { return m_undoTransformValue; }


    // ---- Colour profile assign and match (TavImageGeometryColorProfiles.cpp) -------------------------
    // A different name (or none, always) tells the delegate, posts
    // "TavColorProfileChangedNotification" on the application-wide centre and has every
    // thumbnail made again and the canvas redrawn.
    void setColorProfile(const QString& name);
    // 4 when the profile's ICC data describes a CMYK colour space, 3 for every other space and
    // when there is no usable data.
    int colorModeBasedOnColorProfile() const;

    // Takes the profile of a picture the document was made from: none for a grey picture, the
    // name of a recognised profile, and otherwise no change.
    void fixColorProfileForOSImage(const QImage& image);
    static QString platformValidColorProfileForColorProfile(const QString& name) { return name; }
    // The colour space of the profile, sRGB without one; built once per profile name.
    std::shared_ptr<const QColorSpace> colorSpace();
    // Shows the picture under the profile: no undo step.
    void previewWithColorProfileWithName(const QString& name);
    // The name alone changes, as the step "Assign Color Profile"; its undo assigns the old name.
    void applyColorProfileWithName(const QString& name);
    // Converts every content layer from the current profile (sRGB without one) into the named
    // one, then assigns it, as the step "Match Color Profile". A name without ICC data of its own
    // is refused with an alert: nothing converted, no step, NO returned.
    bool matchColorProfileWithName(const QString& name);
    // The table from the current profile to the named one, kept in memory; null for a name
    // without ICC data. The caller cleans it up.
    std::shared_ptr<TavStorage2> lookupTableForDestinationColorProfileWithName(const QString& name) const;
    // ---- Colour sampling (TavImageGeometrySampling.cpp) ---------------------------------------------
    // Sample sizes as the eyedropper stores them: 1 one pixel, 2 3 x 3, 3 5 x 5, 4 11 x 11, any
    // other number 31 x 31. The n x n area around a point has its pixel in the middle:
    // origin (floor(x) - n / 2, floor(y) - n / 2) with integer division.
    static int sampleSideForSampleSize(int sampleSize);
    static TavRect sampleAreaAtPointWithSide(TavPoint point, int side);
    // The merged picture at full resolution; only the display tiles a sample touches are brought
    // up to date first. A point without a tile reads clear; an average is opaque, or clear when
    // the area is wholly transparent or has no tile at its centre.
    TavColor sampleColorAtPoint(TavPoint point);
    TavColor sampleColorAtPointWithSampleSize(TavPoint point, int sampleSize);
    TavColor sampleAverageColorInArea(const TavRect& area);
    // The colours of the n x n area, row by row.
    QList<TavColor> sampleAreaAtPointSize(TavPoint point, int size);
    // One layer's own pixels, without its settings, masks or effects; clear without content.
    static TavColor sampleColorInMergerAtPointWithSampleSize(const MergerPtr& merger, TavPoint point, int sampleSize);
    static TavColor sampleAverageColorInMergerInArea(const MergerPtr& merger, const TavRect& area);
    // The active layer when one content layer is active, else the merged picture.
    TavColor sampleColorInActiveLayerAtPoint(TavPoint point) { return sampleColorInActiveLayerAtPointWithSampleSize(point, 1); }
    TavColor sampleColorInActiveLayerAtPointWithSampleSize(TavPoint point, int sampleSize);

    // The colour of the merger's own content at a document point; null without content there.
    static std::optional<TavColor> sampleColorInMergerAtPoint(const MergerPtr& merger, TavPoint location);

private:
    // The transform applied with its inverse as the undo.
    void applyInvertibleImageTransform(const TavPerspectiveTransform& transform);
    // Fills the margins the canvas gained around the old picture in the bottom raster layer.
    void fillCanvasMarginsWithColor(TavSize oldSize, TavPoint offset, const TavColor& color);
    // Registers the properties' current values as the undo, then sets the new ones.
    void setFloatPropertiesWithUndo(const QStringList& keys, const QList<float>& values);



    TavImage3& m_image;
    std::optional<TavPerspectiveTransform> m_undoTransformValue;
    // The colour space of the last profile asked for, and its name.
    std::shared_ptr<const QColorSpace> m_cachedColorSpace;
    QString m_cachedColorSpaceKey;
};
