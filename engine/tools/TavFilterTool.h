#pragma once
// The filter tool (type 13): the pseudo-tool active while a filter session runs on the active
// image. It goes by the running filter's name and hands the filter's colour to the colours panel;
// outside a session it is "???" without colour. Taking another tool cancels the session. The
// library's one filter tool keeps the last applied filter for the run of the application (in
// memory only).

#include "engine/image/TavImageSessionTools.h"
#include "engine/tools/TavPreviewableToolProtocol.h"
#include "engine/tools/TavSessionHostTool.h"
#include "engine/tools/TavToolKind.h"

class TavFilterable;

class TavFilterTool : public TavToolKind<TavFilterTool, TavSessionHostTool>, public TavImageFilterTool, public TavPreviewableToolProtocol,
                      public TavHandleHost {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 13;
    static constexpr TavToolAnswers kAnswers{.type = kType, .requiredLayerMode = kRasterLayer,
                                             .saveAllowedWhenActive = false};
    // The running filter's window class; none outside a session.
    QString controllerName() const override;
    // The running filter's name without "..."; "???" outside a session.
    QString name() const override;
    // The running filter's parameters; none outside a session.
    const std::shared_ptr<TavProperties>& properties() const override;
    bool needsColor() const override;
    std::shared_ptr<TavPresetItem> colorItem() const override;
    void setColorItem(const std::shared_ptr<TavPresetItem>& color) override;
    // While the window's Show button is held the layer shows unfiltered; both redraw at once.
    void hidePreview() override;
    void showPreview() override;
    // Whether the running filter previews while edited; its window offers the Show button then.
    bool supportsPreview() const;

    // One of the tool's movable helpers: the running filter's handles. While active the tool is
    // the filter session's handle host.
    std::shared_ptr<TavHandle> addHandle(TavHandleShape shape, const std::weak_ptr<TavHandleDelegate>& delegate) override;
    std::shared_ptr<TavLineOutline> addLineOutline() override;
    std::shared_ptr<TavEllipseOutline> addEllipseOutline() override;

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
    // A filter that asks for it may zoom out further than usual while it runs.
    void openSession(TavImage3& image) override;
    void closeSession(TavImage3& image) override;
    // The active image's running filter; null outside a session.
    static std::shared_ptr<TavFilterable> activeFilter();

    QString m_lastFilterClass;
    bool m_applyingLast = false;
};
