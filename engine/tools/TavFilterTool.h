#pragma once
// The filter tool (type 13): the pseudo-tool active while a filter session runs on the active
// image. Taking another tool cancels the session. The library's one filter tool keeps the last
// applied filter for the run of the application (in memory only).

#include "engine/image/TavImageSessionTools.h"
#include "engine/tools/TavSessionHostTool.h"

class TavFilterable;

class TavFilterTool : public TavSessionHostTool, public TavImageFilterTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 13;
    qint64 type() const override { return kType; }
    int requiredLayerMode() const override { return kRasterLayer; }
    bool saveAllowedWhenActive() const override { return false; }
    // The running filter's window class; none outside a session.
    QString controllerName() const override;
    // While the window's Show button is held the layer shows unfiltered; both redraw at once.
    void hidePreview();
    void showPreview();

    // TavImageFilterTool.
    QString lastFilterClass() const override { return m_lastFilterClass; }
    void setLastFilterClass(const QString& className) override { m_lastFilterClass = className; }
    // "Elastify" after an elastify; else the filter table's title of the class ("Uknown Filter"
    // when the table has no row for it); the localized "ApplyLastFilter" without a last filter.
    QString lastFilterName() const override;
    // NO without a last filter; after an elastify, whether the active image can elastify and the
    // elastify tool still holds its vectors; else whether the active image can start a filter.
    bool canApplyLastFilter() const override;
    void rememberFilterSettings() override;
    bool applyingLast() const override { return m_applyingLast; }
    void setApplyingLast(bool applyingLast) override { m_applyingLast = applyingLast; }
    void resetFilterSettings() override;

protected:
    TavFilterTool() = default;

private:
    void closeSession(TavImage3& image) override;
    // The active image's running filter; null outside a session.
    static std::shared_ptr<TavFilterable> activeFilter();
    // Re-renders the filter's preview from its first node and redraws the canvas at once.
    static void redrawPreview(TavFilterable& filter);

    QString m_lastFilterClass;
    bool m_applyingLast = false;
};
