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
// through the editing operations below; the tool never touches the editor.
//
// The style half: the tool holds the text style the options bar shows and edits (family and
// typeface in two nil-allowed slots, size, underline, strikethrough, alignment, superscript, line
// height, kerning, colour). While no text is edited the style follows the selected text layers
// (selection changes, undo and redo, activation) and a style change is written into every
// selected text layer as one "Edit Text" step, a run of changes of one attribute on one set of
// layers (a slider drag) merging into that step. A selection that mixes values shows a marker:
// a nil family or typeface, size 0, alignment 100; the last good values replace the markers
// when a font is made, when an edit ends and when no text layer is selected. Two plain flags,
// reading from layers and applying to layers, break the loop between the tool, the bar and the
// layers. Main thread only.

#include "engine/text/TavAttributedString.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"

#include <QList>

#include <optional>

class TavColorPresetItem;
class TavObserver;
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

    // The document step of a committed edit and of a style write.
    static inline const QString kEditTextStepName = QStringLiteral("Edit Text");
    // The names of the temporary steps of an edit.
    static inline const QString kTypingStepName = QStringLiteral("Typing");
    static inline const QString kMoveStepName = QStringLiteral("Move");
    static inline const QString kWidthStepName = QStringLiteral("Width");
    // The time a selection report waits before it counts as settled (breaking a typing run).
    static constexpr double kTypingRangeSettleInterval = 0.05;

    // The tool dictionary's keys of the family and typeface (note the capital F of the second).
    static inline const QString kFontFamilyKey = QStringLiteral("fontFamily");
    static inline const QString kFontTypefaceDictionaryKey = QStringLiteral("fontTypeFace");
    // The slot of the typeface.
    static inline const QString kFontTypefaceKey = QStringLiteral("fontTypeface");
    static inline const QString kFontSizeKey = QStringLiteral("fontSize");
    static inline const QString kFontUnderlineKey = QStringLiteral("fontUnderline");
    static inline const QString kFontStrikethroughKey = QStringLiteral("fontStrikethrough");
    static inline const QString kTextAlignmentKey = QStringLiteral("textAlignment");
    static inline const QString kTextSuperscriptKey = QStringLiteral("textSuperscript");
    static inline const QString kTextLineHeightKey = QStringLiteral("textLineHeight");
    static inline const QString kTextKerningKey = QStringLiteral("textKerning");
    // The attribute names of updateAttributeInSelectedLayers besides TavAttributedString's.
    static inline const QString kFontSizeAttributeName = QStringLiteral("fontSize");
    static inline const QString kLineHeightMultipleAttributeName = QStringLiteral("lineHeightMultiple");
    static inline const QString kTextAlignmentAttributeName = QStringLiteral("textAlignment");
    // The undo step's aux-data key that marks a run of style writes.
    static inline const QString kUndoTextDetailsKey = QStringLiteral("undoTextDetails");
    // The style of this port's own new text.
    static inline const QString kDefaultFontFamily = QStringLiteral("DejaVu Sans");
    static inline const QString kDefaultFontTypeface = QStringLiteral("Book");
    // The typeface reported for a font the catalogue does not hold.
    static inline const QString kUncataloguedTypeface = QStringLiteral("Regular");
    static constexpr float kDefaultFontSize = 30;
    // The marker of a selection with several alignments.
    static constexpr int kMixedAlignment = 100;

    // The text colour of new text.
    std::shared_ptr<TavPresetItem> colorItem() const override;
    void setColorItem(const std::shared_ptr<TavPresetItem>& color) override;

    QVariantMap dictionaryValue() override;
    std::shared_ptr<TavPresetItem> copy() const override;

    void activate() override;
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
    TavAttributedString defaultNewText();

    // --- Style ----------------------------------------------------------------------------------
    // Null (nil) for several families / typefaces.
    const QString& fontFamily() const { return m_fontFamily; }
    // A family the catalogue lacks gives the defaults; otherwise a typeface the new family lacks
    // while the old one had it becomes the new family's most similar one, and a nil typeface the
    // family's default. Reports "fontFamily" (and "fontTypeface" when it changes).
    void setFontFamily(const QString& family);
    const QString& fontTypeface() const { return m_fontTypeface; }
    void setFontTypeface(const QString& typeface);
    const QString& defaultFontFamily() const { return m_defaultFontFamily; }
    const QString& defaultFontTypeface() const { return m_defaultFontTypeface; }
    // The font of the style at "fontSize", markers first replaced quietly; a typeface the family
    // lacks gives the family's default one, a family without fonts the stand-in font.
    TavFont fontFromProperties();
    // The seven attributes of the style: font, colour, underline, strikethrough, kerning,
    // paragraph style (alignment and line height) and superscript.
    QVariantMap stringAttributesDictFromProperties();
    // The style of the editor's typing attributes (an empty selection).
    void updatePropertiesWithAttributes(const QVariantMap& attributes);
    // The style of the runs of the range; values that differ show their markers (or 0).
    void updatePropertiesWithStringInRange(const TavAttributedString& string, TavTextRange range);
    // The style of the selected text layers' texts taken together; without one, the markers
    // become the last good values.
    void updatePropertiesFromSelectedLayers();
    // Markers back to the last good values; quietly: without the properties' reports.
    void updatePropertiesToCorrectValuesIfNecessaryQuiet(bool quiet);
    // Writes the style's value of the attribute into every selected text layer (nothing while
    // typing, while the style is being read from the layers, or without a selected text layer).
    void updateAttributeInSelectedLayers(const QString& attributeName);

    // One layer's text to set, and the attribute it was rewritten for.
    struct TextLayerChange {
        std::shared_ptr<TavTextLayer> merger;
        TavAttributedString string;
        QString attribute;
    };
    // Sets the texts as one "Edit Text" step of the layers' document, merging into the top step
    // when that is the same attribute's step on the same layers; an undo in removal mode only
    // puts its texts back.
    void updateTextLayersWithArray(const QList<TextLayerChange>& entries);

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
    void commonInit() override;
    void buildProperties() override;
    void readDictionary(const QVariantMap& dictionary) override;

private:
    void registerStyleSlots();
    void installObservers();
    void fontListChanged(const TavNotification& notification);
    void selectedLayersChanged(const TavNotification& notification);
    void undoChanged(const TavNotification& notification);
    void saveCorrectPropertyValuesIfPossible();
    // Family, typeface and size from a list of fonts (null entries are runs without one).
    void updatePropertiesWithFonts(const QVariantList& fonts);
    // Alignment and line height from a list of paragraph styles.
    void updatePropertiesWithParagraphs(const QVariantList& paragraphs);
    void setColorFromAttribute(const QVariant& color);
    // The text with the style's value of the attribute over its whole length; none when the
    // attribute is unknown or the style has no value for it.
    std::optional<TavAttributedString> stringWithAttributeFromProperties(const TavAttributedString& string, const QString& attributeName);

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

    QString m_fontFamily;
    QString m_fontTypeface;
    QString m_defaultFontFamily = kDefaultFontFamily;
    QString m_defaultFontTypeface = kDefaultFontTypeface;
    QString m_lastGoodFontFamily = kDefaultFontFamily;
    QString m_lastGoodFontTypeface = kDefaultFontTypeface;
    float m_lastGoodFontSize = kDefaultFontSize;
    int m_lastGoodAlignment = 1;
    bool m_applyingToLayers = false;
    bool m_readingFromLayers = false;
    std::vector<std::shared_ptr<TavObserver>> m_observers;
};
