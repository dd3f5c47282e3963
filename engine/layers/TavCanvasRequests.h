#pragma once
// The requests the layer tree makes of the active document's canvas, posted on that document's
// notification centre; the canvas controller answers them. Nothing is posted while no document
// is active.

#include <QString>

class TavCanvasRequests {
public:
    static inline const QString TavCanvasRefreshRequest = QStringLiteral("TavCanvasRefreshRequest");
    static inline const QString TavCanvasContentDidChange = QStringLiteral("TavCanvasContentDidChange");
    static inline const QString TavLayerThumbnailRefresh = QStringLiteral("TavLayerThumbnailRefresh");
    static inline const QString TavLayerDidModify = QStringLiteral("TavLayerDidModify");
    static inline const QString TavCanvasScaleToFitRequest = QStringLiteral("TavCanvasScaleToFitRequest");
    static inline const QString TavCanvasScaleToFillRequest = QStringLiteral("TavCanvasScaleToFillRequest");
    static inline const QString TavLayerDidStartModifying = QStringLiteral("TavLayerDidStartModifying");
    static inline const QString TavLayerDidEndModifying = QStringLiteral("TavLayerDidEndModifying");
    static inline const QString TavCanvasMirrorRequest = QStringLiteral("TavCanvasMirrorRequest");

    // "TavCanvasRefreshRequest" with {"full", "synchronously"}.
    static void refresh() { postRefresh(false, false); }
    static void refreshSynchronously() { postRefresh(false, true); }
    static void fullRefresh() { postRefresh(true, false); }
    static void fullRefreshSynchronously() { postRefresh(true, true); }
    // "TavCanvasContentDidChange" {"synchronously": false}, then updateLayerThumbnails.
    static void updateCanvasContent();
    // "TavCanvasContentDidChange" {"synchronously": true}.
    static void updateCanvasContentSynchronously();
    static void updateLayerThumbnails();
    static void layerModified();
    // "TavLayerDidStartModifying" / "TavLayerDidEndModifying": an edit previews on a layer.
    static void startLayerModification();
    static void finishLayerModification();
    // "TavCanvasScaleToFitRequest": the canvas fits the whole image in its view.
    static void scaleToFit();
    // "TavCanvasScaleToFillRequest": the canvas fills its view with the image.
    static void scaleToFill();
    // "TavCanvasMirrorRequest" {"mirror"}: the canvas shows the image mirrored or not.
    static void mirror(bool mirrored);

private:
    static void postRefresh(bool full, bool synchronously);
    static void postContentDidChange(bool synchronously);
};
