#pragma once
// The cross a source-picking tool (wet paint, clone) shows over the canvas at the point it takes
// pixels from, and the info bar line naming that point. The tool picks the point while Option is
// held or the pointer was long-pressed; the marker is shown, never dragged.

#include "platform/TavGeometry.h"

#include <QString>

#include <memory>

class TavContentMerger;
class TavCrossHelper;
class TavEvent;
class TavTiledBuffer;
class TavTool;

class TavToolSourceMarker {
public:
    // infoFormat: the info bar text with %1 and %2 for the whole coordinates of the point.
    explicit TavToolSourceMarker(QString infoFormat);

    bool exists() const { return m_crossHelper != nullptr; }
    // A gesture that began in source mode picks the point until it ends, even when Option is let
    // go on the way: it never turns into a stroke that did not begin.
    bool isPicking() const { return m_picking; }
    // Shows the marker at the point and starts picking.
    void beginPicking(TavTool& tool, const TavPoint& location);
    // The marker follows the point; the info bar names it.
    void continuePicking(const TavPoint& location);
    // Ends picking; the info bar names the point for a moment.
    void endPicking();
    // The marker's document location; the origin without a marker.
    TavPoint location() const;
    // Creates the marker on the tool's canvas when missing, places it and updates the info bar.
    void showAt(TavTool& tool, const TavPoint& location);
    // Places the marker (location and initial location) without touching the info bar.
    void placeAt(const TavPoint& location);
    void remove(TavTool& tool);
    // The info bar names the marker's point rounded half away from zero; hidden without a marker.
    void updateInfoWithAutohide(bool autohide) const;

    // The event's document location with no offset between pointer and painting point.
    static TavPoint sampledLocationFromEvent(TavEvent& event);
    // "Select <tool name> Source" under the cursor while Option is held, nothing otherwise.
    static void updateCursorLabel(TavTool& tool);
    // The full-resolution pixels of a layer or drawable that sources are read from or written to.
    static std::shared_ptr<TavTiledBuffer> fullResolutionPixelsOf(const TavContentMerger& merger);

private:
    QString m_infoFormat;
    std::shared_ptr<TavCrossHelper> m_crossHelper;
    bool m_picking = false;
};
