#pragma once
// The text tool (type 16): a click on the canvas starts typing a new text layer, or edits the text
// layer under the pointer; while text is typed it keeps the on-canvas frame of the text box with a
// move handle and a width handle, and records typing, moves and width changes as steps of a
// temporary undo manager of the edit, merging runs of like changes; the edit ends committing the
// text as one document step "Edit Text" (a click outside the editor, done, another tool) or
// without committing (cancel, Escape).
//
// The editor itself belongs to the tool's options bar, which creates, places and removes it as the
// tool's notifications ask and reports the editor's frame, text and selection changes back
// through the editing operations below; the tool never touches the editor. Main thread only.

#include "engine/text/TavAttributedString.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"

#include <optional>

class TavColorPresetItem;
class TavDotTextMoveHelper;
class TavDotTextWidthHelper;
class TavImage3;
class TavRectangleHelper;
class TavTextLayer;

class TavTextTool : public TavToolKind<TavTextTool, TavTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 16;
    static constexpr TavToolAnswers kAnswers{.type = kType,
                                             .shortcut = "T",
                                             .iconName = "ToolText",
                                             .controllerName = "TLTextToolController",
                                             .toolpack = 11,
                                             .drawableClass = "",
                                             .drawableMode = 1,
                                             .requiredLayerMode = kAnyLayer,
                                             .needsBrush = false,
                                             .needsColor = true,
                                             .receiveBeginEventWithoutMoving = false};

    // Posted on the default centre for the options bar.
    // {"location": the document point (TavPoint), "justAdded": whether a new layer was added}.
    static inline const QString TavTextToolBeginEditingRequest = QStringLiteral("TavTextToolBeginEditingRequest");
    // {"location": the click point relative to the editor frame's origin (TavPoint)}.
    static inline const QString TavTextToolContinueEditingRequest = QStringLiteral("TavTextToolContinueEditingRequest");
    // {"string": TavAttributedString, "range": TavTextRange}: an undo or redo restores them.
    static inline const QString TavTextToolStringChanged = QStringLiteral("TavTextToolStringChanged");
    // No object: the active text layer's typing width or offset changed.
    static inline const QString TavTextToolTextWidthChanged = QStringLiteral("TavTextToolTextWidthChanged");
    static inline const QString TavTextToolTextOriginChanged = QStringLiteral("TavTextToolTextOriginChanged");

    // The names of the temporary steps of an edit.
    static inline const QString kTypingStepName = QStringLiteral("Typing");
    static inline const QString kMoveStepName = QStringLiteral("Move");
    static inline const QString kWidthStepName = QStringLiteral("Width");
    // The time a selection report waits before it counts as settled (breaking a typing run).
    static constexpr double kTypingRangeSettleInterval = 0.05;

    // The text colour of new text.
    std::shared_ptr<TavPresetItem> colorItem() const override;
    void setColorItem(const std::shared_ptr<TavPresetItem>& color) override;

    void deactivate() override;
    // A release on the canvas starts, continues or ends an edit.
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // The cursor label of what a press would do there.
    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void beginHelper(const std::shared_ptr<TavImageHelper>& helper) override;
    void moveHelper(const std::shared_ptr<TavImageHelper>& helper) override;
    void endHelper(const std::shared_ptr<TavImageHelper>& helper) override;

    // --- What the options bar calls -------------------------------------------------------------
    // The editor's frame in view space (origin bottom-left); the handles follow it.
    const TavRect& textViewFrameInScreenSpace() const { return m_textViewFrameInScreenSpace; }
    void setTextViewFrameInScreenSpace(const TavRect& frame);
    // After every text change, before the layer's typing string is replaced, with the editor's
    // selection after the change.
    void addTypingUndoStepWithUndoRange(TavTextRange range);
    // After every selection change.
    void updateTypingUndoRange(TavTextRange range);
    // End the edit committing the text / without committing, removing a layer the edit added.
    void done();
    void cancel();

    // The text of a new text layer: "Text" in the tool's style.
    TavAttributedString defaultNewText() const;

    // --- Editing ----------------------------------------------------------------------------------
    // Starts typing on the active text layer, or on a new one at the document location.
    void startEditingAtLocationAddLayer(TavPoint location, bool addLayer);
    // Nothing unless the image is typing; without a title the typed text is not committed.
    void endEditingAndApplyWithUndoTitle(const std::optional<QString>& title);
    // The current edit began by adding a layer.
    bool layerAdded() const { return m_layerAdded; }
    // The editor selection of the last typing step or settled selection report.
    TavTextRange undoRange() const { return m_undoRange; }
    const std::shared_ptr<TavRectangleHelper>& rectangleHelper() const { return m_rectangleHelper; }
    const std::shared_ptr<TavDotTextWidthHelper>& widthHelper() const { return m_widthHelper; }
    const std::shared_ptr<TavDotTextMoveHelper>& moveHelper() const { return m_moveHelper; }

    // --- The temporary undo steps and their restore actions --------------------------------------
    void addMovingUndoStep();
    void addWidthUndoStep();
    // While an undo step is being taken back (removal mode) each only keeps the value it would
    // restore, for the step that replaces the removed one.
    void restoreUndoWithOffset(TavPoint offset);
    void restoreUndoWithWidth(float width);
    void restoreTypingUndoWithStringRange(const std::optional<TavAttributedString>& string, TavTextRange range);

protected:
    TavTextTool() = default;

private:
    std::shared_ptr<TavTextTool> sharedTextTool() { return std::static_pointer_cast<TavTextTool>(shared_from_this()); }
    static std::shared_ptr<TavTextLayer> activeTextLayer();
    void createHelpers();
    void removeHelpersIfExist();
    // The outline on the editor frame, the width handle on the middle of its right edge, the move
    // handle on the middle of its top edge.
    void placeHelpers();
    // Whether the handle is one of this edit's dots.
    bool isTextHelper(const std::shared_ptr<TavImageHelper>& helper) const;
    // Undoes the top step of the temporary undo manager in removal mode.
    void removeTopTemporaryStep();
    // The temporary undo manager may merge into its top step of the name.
    bool canMergeIntoTopStepNamed(const QString& name) const;
    void registerOffsetRestore(TavPoint offset);
    void registerWidthRestore(float width);
    void registerTypingRestore(const std::optional<TavAttributedString>& string, TavTextRange range);
    void allowSmallZoom(bool allow) const;

    std::shared_ptr<TavColorPresetItem> m_color;
    TavRect m_textViewFrameInScreenSpace;
    std::shared_ptr<TavRectangleHelper> m_rectangleHelper;
    std::shared_ptr<TavDotTextWidthHelper> m_widthHelper;
    std::shared_ptr<TavDotTextMoveHelper> m_moveHelper;
    TavPoint m_initialTypingOffset;
    float m_initialTypingWidth = 0;
    bool m_widthHelperMoved = false;
    bool m_originHelperMoved = false;
    TavPoint m_offsetForUndo;
    float m_widthForUndo = 0;
    std::optional<TavAttributedString> m_stringForUndo;
    TavTextRange m_rangeForUndo;
    TavTextRange m_undoRange;
    bool m_undoRangeSettled = false;
    std::unique_ptr<TavTimer> m_typingRangeTimer;
    bool m_layerAdded = false;
};
