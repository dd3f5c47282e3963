#pragma once
// Pairs prepareToUndo with finalizeUndoWithTitleAuxData for one command. The nesting counter of
// the step protocol is process-wide: a level left open by an exception would swallow every later
// step into it, so the destructor closes a level that finalize did not (untitled), and the undo
// grouping the step opened with it.

#include "platform/TavUndoManager.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class TavPropertiesImage;

class TavUndoStepGuard {
public:
    // Opens one level on the image's undo manager, which must exist; with a caller's name, an undo
    // grouping too (the name goes to the breadcrumbs when the grouping ends).
    explicit TavUndoStepGuard(std::shared_ptr<TavPropertiesImage> image, const char* groupingFrom = nullptr);
    ~TavUndoStepGuard();
    TavUndoStepGuard(const TavUndoStepGuard&) = delete;
    TavUndoStepGuard& operator=(const TavUndoStepGuard&) = delete;

    // Closes the level, naming the step when it is the outermost one, then the grouping; once only.
    void finalizeWithTitleAuxData(const QString& title, const std::optional<QVariantMap>& auxData = std::nullopt);

private:
    std::shared_ptr<TavPropertiesImage> m_image;
    std::optional<TavUndoGroupingScope> m_grouping;
    bool m_open = true;
};
