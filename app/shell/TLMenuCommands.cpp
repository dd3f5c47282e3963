/*
 * Describes the edit, image, selection and layer menu commands as constant tables. A row joins an
 * action name and a title with a function that asks whether an image allows the command and one
 * that runs it; some rows add a shortcut, a check-mark function or a function that gives the title
 * at run time. The functions are plain pointers without captures, so their state comes from the
 * image passed in or from shared controllers. No run function calls its row's ask function. The
 * tables leave the file as spans, and two functions at the end build the action names of
 * adjustments from their kind.
 */
#include "app/shell/TLMenuCommands.h"

#include "engine/adjustments/TavAdjustmentKind.h"

#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentLayerPasteboard.h"
#include "model/documentmodel/TLPasteboardController.h"
#include "app/shell/TLMacMenu.h"
#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/storedform/TavImageClipboard.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavMerger.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavTool.h"
#include "platform/TavLocalization.h"
#include "ui/dock/TLToolOptionsRegistry.h"

namespace {
// Packs a key and its modifiers into one int, the form the rows hold: Ctrl+X is 0x04000000 | 0x58
// = 0x04000058. A row without a shortcut leaves the value out, or writes 0 when it has to fill in
// a later field. By default Qt takes CTRL as the Command key on macOS.
constexpr int keys(QKeyCombination combination) { return combination.toCombined(); }

// A command that works in a window of its own is offered only once that window's class has
// registered: before, choosing it would show nothing and say nothing.
bool windowExists(const char* controllerName) { return TLWindowControllerRegistry::isRegistered(QString::fromLatin1(controllerName)); }
// A command that hands the canvas to a tool works in the tool's options bar: the tool and its bar.
bool toolOptionsExist(const char* toolClass)
{
    // Without a tools container the answer is false, so the commands that depend on a tool are
    // simply not offered.
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // The lookup goes by class name. An empty result and an object that is not a TavTool both come
    // out of the cast as null, so the two cases end alike.
    const auto tool = tools ? std::dynamic_pointer_cast<TavTool>(tools->toolByClass(QString::fromLatin1(toolClass))) : nullptr;
    // The registry is asked for the tool's own controllerName, not for its class name, which is
    // why the tool has to be found first.
    return tool && TLToolOptionsRegistry::isRegistered(tool->controllerName());
}

// Several rows share one ask function: Copy Untrimmed follows Copy, Copy Untrimmed Merged follows
// Copy Merged, and the rotations and flips follow Free Transform. Fill and Pattern Fill also need
// their tool and its options bar, while the fills with a given color need only editCanFill, so
// these can be enabled when the first two are not. Clear, the fills and the transforms belong to
// the layers part of the image, not to the clipboard part. Liquify asks the sessions part but is
// run through the layers part.
constexpr TLImageMenuCommand kEditCommands[] = {
    {"cut", "Cut", [](const TavImage3& i) { return i.clipboard().editCanCut(); }, [](TavImage3& i) { i.clipboard().editCut(); }, keys(Qt::CTRL | Qt::Key_X), true, "cut"},
    {"copy", "Copy", [](const TavImage3& i) { return i.clipboard().editCanCopy(); }, [](TavImage3& i) { i.clipboard().editCopy(); }, keys(Qt::CTRL | Qt::Key_C), false, "copy"},
    {"copyMerged", "Copy Merged", [](const TavImage3& i) { return i.clipboard().editCanCopyMerged(); }, [](TavImage3& i) { i.clipboard().editCopyMerged(); },
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
    {"copyUntrimmed", "Copy Untrimmed", [](const TavImage3& i) { return i.clipboard().editCanCopy(); }, [](TavImage3& i) { i.clipboard().editCopyUntrimmed(); }},
    {"copyUntrimmedMerged", "Copy Untrimmed Merged", [](const TavImage3& i) { return i.clipboard().editCanCopyMerged(); },
     [](TavImage3& i) { i.clipboard().editCopyUntrimmedMerged(); }},
    {"paste", "Paste", [](const TavImage3& i) { return i.clipboard().editCanPaste(); }, [](TavImage3& i) { i.clipboard().editPaste(); }, keys(Qt::CTRL | Qt::Key_V), false,
     "paste"},
    {"pasteWithoutFormat", "Paste Without Formatting", [](const TavImage3& i) { return i.clipboard().editCanPasteWithoutFormat(); },
     [](TavImage3& i) { i.clipboard().editPasteWithoutFormat(); }, keys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V), false, "pasteAsPlainText"},
    {"pasteInPlace", "Paste In Place", [](const TavImage3& i) { return i.clipboard().editCanPasteInPlace(); }, [](TavImage3& i) { i.clipboard().editPasteInPlace(); },
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
    {"clear", "Clear", [](const TavImage3& i) { return i.layers().editCanClear(); }, [](TavImage3& i) { i.layers().editClear(); }, 0, true},
    {"fill", "Fill...", [](const TavImage3& i) { return i.layers().editCanFill() && toolOptionsExist("TavFillTool"); }, [](TavImage3& i) { i.layers().editFill(); },
     keys(Qt::SHIFT | Qt::Key_F5)},
    {"patternFill", "Pattern Fill...", [](const TavImage3& i) { return i.layers().editCanFill() && toolOptionsExist("TavPatternFillTool"); },
     [](TavImage3& i) { i.layers().editPatternFill(); }},
    {"fillWithWhite", "Fill With White", [](const TavImage3& i) { return i.layers().editCanFill(); }, [](TavImage3& i) { i.layers().editFillWithWhite(); }},
    {"fillWithBlack", "Fill With Black", [](const TavImage3& i) { return i.layers().editCanFill(); }, [](TavImage3& i) { i.layers().editFillWithBlack(); }},
    {"fillWithGray", "Fill With 50% Gray", [](const TavImage3& i) { return i.layers().editCanFill(); }, [](TavImage3& i) { i.layers().editFillWithGray(); }},
    {"fillWithCurrentColor", "Fill With Current Color", [](const TavImage3& i) { return i.layers().editCanFill(); },
     [](TavImage3& i) { i.layers().editFillWithCurrentColor(); }, keys(Qt::ALT | Qt::Key_Backspace)},
    {"inpaint", "Inpaint", [](const TavImage3& i) { return i.layers().editCanInpaint(); }, [](TavImage3& i) { i.layers().editInpaint(); }, 0, true},
    {"elastify", "Liquify", [](const TavImage3& i) { return i.sessions().editCanElastify(); }, [](TavImage3& i) { i.layers().editElastify(); }},
    {"transform", "Free Transform", [](const TavImage3& i) { return i.layers().editCanTransform(); }, [](TavImage3& i) { i.layers().editTransform(); },
     keys(Qt::CTRL | Qt::Key_T), true},
    {"transformRotate90Right", "Rotate 90° Clockwise", [](const TavImage3& i) { return i.layers().editCanTransform(); },
     [](TavImage3& i) { i.layers().editTransformRotate90Right(); }},
    {"transformRotate90Left", "Rotate 90° Counterclockwise", [](const TavImage3& i) { return i.layers().editCanTransform(); },
     [](TavImage3& i) { i.layers().editTransformRotate90Left(); }},
    {"transformRotate180", "Rotate 180°", [](const TavImage3& i) { return i.layers().editCanTransform(); }, [](TavImage3& i) { i.layers().editTransformRotate180(); }},
    {"transformFlipHorizontal", "Flip Horizontal", [](const TavImage3& i) { return i.layers().editCanTransform(); },
     [](TavImage3& i) { i.layers().editTransformFlipHorizontal(); }},
    {"transformFlipVertical", "Flip Vertical", [](const TavImage3& i) { return i.layers().editCanTransform(); },
     [](TavImage3& i) { i.layers().editTransformFlipVertical(); }},
};

// The selection commands ask and act on the image's selection facade.
template<bool (TavImageSelect::*Ask)() const>
bool selectionCan(const TavImage3& image)
{
    // An image whose selection facade is null answers no, so the selection commands are then
    // disabled. The null test has to come first, as the member pointer is applied to the raw
    // pointer.
    return image.select() && (image.select().get()->*Ask)();
}
// The template parameter spells out the full signature, here void() and not const, so a method
// with other parameters or another result does not fit. It also means that an overloaded name
// resolves to the overload with this signature.
template<void (TavImageSelect::*Act)()>
void onSelection(TavImage3& image)
{
    // Without a facade the command does nothing, so running it on such an image is harmless even
    // if nobody asked first.
    if (image.select()) (image.select().get()->*Act)();
}

// Each of these four has an ask function of its own, since they depend on different things: there
// may be nothing to deselect, for example, while Select All is still possible. The functions are
// instances of the two templates above, which makes them constants that fit in a constexpr table.
constexpr TLImageMenuCommand kSelectionCommands[] = {
    {"selectAll", "Select All", selectionCan<&TavImageSelect::canSelectAll>, onSelection<&TavImageSelect::selectAll>, keys(Qt::CTRL | Qt::Key_A), false,
     "selectAll"},
    {"deselect", "Deselect", selectionCan<&TavImageSelect::canDeselect>, onSelection<&TavImageSelect::deselect>, keys(Qt::CTRL | Qt::Key_D)},
    {"reselect", "Reselect", selectionCan<&TavImageSelect::canReselect>, onSelection<&TavImageSelect::reselect>,
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
    {"selectInvert", "Invert Selection", selectionCan<&TavImageSelect::canInvert>, onSelection<&TavImageSelect::invert>,
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
};

// Two sets of four, the first for the transparency of the layer and the second for the merged
// transparency. Each set has the same four ways of combining with the selection: new, add,
// subtract and intersect. All four in a set share one ask function, so a set is enabled or
// disabled as a whole; Subtract and Intersect do not ask separately whether there is a selection
// to work on.
constexpr TLImageMenuCommand kSelectionTransparencyCommands[] = {
    {"alphaToSelectionNew", "Layer Transparency", selectionCan<&TavImageSelect::canAlphaToSelection>,
     onSelection<&TavImageSelect::alphaToSelectionNew>},
    {"alphaToSelectionAdd", "Add Layer Transparency", selectionCan<&TavImageSelect::canAlphaToSelection>,
     onSelection<&TavImageSelect::alphaToSelectionAdd>},
    {"alphaToSelectionSubtract", "Subtract Layer Transparency", selectionCan<&TavImageSelect::canAlphaToSelection>,
     onSelection<&TavImageSelect::alphaToSelectionSubtract>},
    {"alphaToSelectionIntersect", "Intersect Layer Transparency", selectionCan<&TavImageSelect::canAlphaToSelection>,
     onSelection<&TavImageSelect::alphaToSelectionIntersect>},
    {"mergedAlphaToSelectionNew", "Merged Transparency", selectionCan<&TavImageSelect::canMergedAlphaToSelection>,
     onSelection<&TavImageSelect::mergedAlphaToSelectionNew>, 0, true},
    {"mergedAlphaToSelectionAdd", "Add Merged Transparency", selectionCan<&TavImageSelect::canMergedAlphaToSelection>,
     onSelection<&TavImageSelect::mergedAlphaToSelectionAdd>},
    {"mergedAlphaToSelectionSubtract", "Subtract Merged Transparency", selectionCan<&TavImageSelect::canMergedAlphaToSelection>,
     onSelection<&TavImageSelect::mergedAlphaToSelectionSubtract>},
    {"mergedAlphaToSelectionIntersect", "Intersect Merged Transparency", selectionCan<&TavImageSelect::canMergedAlphaToSelection>,
     onSelection<&TavImageSelect::mergedAlphaToSelectionIntersect>},
};

// All six depend on canChangeSelection alone and so are enabled together. Titles and methods do
// not always match: Feather runs blurSelection and Hard Edges runs sharpen, so look for the method
// in the row and not by the title.
constexpr TLImageMenuCommand kSelectionModifyCommands[] = {
    {"expandSelection", "Expand...", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::expandSelection>},
    {"contractSelection", "Contract...", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::contractSelection>},
    {"smoothSelection", "Smooth...", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::smoothSelection>},
    {"borderSelection", "Border...", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::borderSelection>},
    {"blurSelection", "Feather...", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::blurSelection>},
    {"hardEdgesSelection", "Hard Edges", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::sharpen>, 0, true},
};

// These change the selection and not the pixels: they go to TavImageSelect, while the rows with
// similar titles in the edit table go to the layers part. The action names start with
// selectTransform to keep them apart from the edit table's transform names. As with the modify
// commands, canChangeSelection decides for all six.
constexpr TLImageMenuCommand kSelectionTransformCommands[] = {
    {"selectTransform", "Transform Selection", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::transform>, 0,
     true},
    {"selectTransformRotate90Right", "Rotate Selection 90° Clockwise", selectionCan<&TavImageSelect::canChangeSelection>,
     onSelection<&TavImageSelect::transformRotate90Right>},
    {"selectTransformRotate90Left", "Rotate Selection 90° Counterclockwise", selectionCan<&TavImageSelect::canChangeSelection>,
     onSelection<&TavImageSelect::transformRotate90Left>},
    {"selectTransformRotate180", "Rotate Selection 180°", selectionCan<&TavImageSelect::canChangeSelection>,
     onSelection<&TavImageSelect::transformRotate180>},
    {"selectTransformFlipHorizontal", "Flip Selection Horizontal", selectionCan<&TavImageSelect::canChangeSelection>,
     onSelection<&TavImageSelect::transformFlipHorizontal>},
    {"selectTransformFlipVertical", "Flip Selection Vertical", selectionCan<&TavImageSelect::canChangeSelection>,
     onSelection<&TavImageSelect::transformFlipVertical>},
};

// The three Trim rows have no ask function but a null pointer, so whoever reads the table must
// test the pointer before calling through it. Image Size, Canvas Size and the two profile commands
// work in windows of their own, so they need both the image's consent and a registered window
// class; the name given to windowExists must match the registered one exactly. The rotations and
// flips turn the whole image through its geometry part and share imageCanTransform. Their action
// names leave out the word Transform that the methods carry: imageRotate180 runs
// imageTransformRotate180.
constexpr TLImageMenuCommand kImageCommands[] = {
    {"imageResizeImage", "Image Size...", [](const TavImage3& i) { return i.geometry().imageCanResizeImage() && windowExists("TLResizeImageController"); },
     [](TavImage3& i) { i.geometry().imageResizeImage(); }, keys(Qt::CTRL | Qt::ALT | Qt::Key_I)},
    {"imageResizeCanvas", "Canvas Size...", [](const TavImage3& i) { return i.geometry().imageCanResizeCanvas() && windowExists("TLResizeCanvasController"); },
     [](TavImage3& i) { i.geometry().imageResizeCanvas(); }, keys(Qt::CTRL | Qt::ALT | Qt::Key_C)},
    {"imageTrimTransparent", "Trim Transparent Pixels", nullptr, [](TavImage3& i) { i.geometry().imageTrimTransparent(); }, 0, true},
    {"imageTrimTopLeft", "Trim Top Left Pixel Color", nullptr, [](TavImage3& i) { i.geometry().imageTrimTopLeft(); }},
    {"imageTrimBottomRight", "Trim Bottom Right Pixel Color", nullptr, [](TavImage3& i) { i.geometry().imageTrimBottomRight(); }},
    {"imageRevealAll", "Reveal All", [](const TavImage3& i) { return i.geometry().imageCanRevealAll(); }, [](TavImage3& i) { i.geometry().imageRevealAll(); }},
    {"imageCropToSelection", "Crop To Selection", [](const TavImage3& i) { return i.geometry().imageCanCropToSelection(); },
     [](TavImage3& i) { i.geometry().imageCropToSelection(); }},
    {"imageRotate90Right", "Rotate Image 90° Clockwise", [](const TavImage3& i) { return i.geometry().imageCanTransform(); },
     [](TavImage3& i) { i.geometry().imageTransformRotate90Right(); }, 0, true},
    {"imageRotate90Left", "Rotate Image 90° Counterclockwise", [](const TavImage3& i) { return i.geometry().imageCanTransform(); },
     [](TavImage3& i) { i.geometry().imageTransformRotate90Left(); }},
    {"imageRotate180", "Rotate Image 180°", [](const TavImage3& i) { return i.geometry().imageCanTransform(); },
     [](TavImage3& i) { i.geometry().imageTransformRotate180(); }},
    {"imageFlipHorizontal", "Flip Image Horizontal", [](const TavImage3& i) { return i.geometry().imageCanTransform(); },
     [](TavImage3& i) { i.geometry().imageTransformFlipHorizontal(); }},
    {"imageFlipVertical", "Flip Image Vertical", [](const TavImage3& i) { return i.geometry().imageCanTransform(); },
     [](TavImage3& i) { i.geometry().imageTransformFlipVertical(); }},
    {"imageAssignProfile", "Assign Profile...",
     [](const TavImage3& i) { return i.geometry().imageCanManageColorProfile() && windowExists("TLAssignColorProfileViewController"); },
     [](TavImage3& i) { i.geometry().imageAssignColorProfile(); }, 0, true},
    {"imageMatchProfile", "Convert to Profile...",
     [](const TavImage3& i) { return i.geometry().imageCanManageColorProfile() && windowExists("TLMatchColorProfileViewController"); },
     [](TavImage3& i) { i.geometry().imageMatchColorProfile(); }},
};

// The layer commands ask and act on the image or the part of it that owns the command.
template<auto Ask>
bool imageCan(const TavImage3& image)
{
    // ownerOf gets the member pointer itself and uses it to find the object to call it on. For a
    // TavImageLayers method that is the layers part, for TavImage3::hasSelectedLayers the image,
    // so one template serves the rows of all these classes. Unlike the selection templates, there
    // is no null test here.
    return (image.ownerOf(Ask).*Ask)();
}
// The counterpart that runs a command. Because the parameter is auto, methods with any result type
// fit, and the result is dropped; a row cannot learn here whether the command succeeded. An
// overloaded method name would not compile, since auto has no signature to choose by.
template<auto Act>
void onImage(TavImage3& image)
{
    (image.ownerOf(Act).*Act)();
}
// Enabled whenever there is an image.
bool always(const TavImage3&) { return true; }

// Looked up again at each call and not kept, so nothing here touches the document controller
// before a command is asked about or run. The rows that use it ignore the image they are given.
TLDocumentLayerPasteboard& layerPasteboard() { return TLDocumentController::sharedDocumentController()->layerPasteboard(); }
// The system-wide counterpart used by New Layer from Clipboard, whose row likewise ignores its
// image argument.
TLPasteboardController& pasteboard() { return TLPasteboardController::sharedInstance(); }

// Gives the title of the command that switches visibility, chosen anew from the selected layers at
// each call. The result is already translated, so it must not be translated again.
QString showHideTitle(const TavImage3& image)
{
    // Asked first, so Hide wins when the layers part says that both hiding and showing are
    // possible.
    if (image.layers().canDisableLayers()) return TavLocalization::tr("Menu", "Hide");
    if (image.layers().canEnableLayers()) return TavLocalization::tr("Menu", "Show");
    // Neither is possible, so the title names both directions, in the same words as the fixed
    // title in the row.
    return TavLocalization::tr("Menu", "Show/Hide");
}

// Only content layers and groups sitting directly in the root carry the animation mark.
std::shared_ptr<TavMerger> alwaysVisibleLayer(const TavImage3& image)
{
    // Only the last selected layer counts, even when several are selected. The row's ask function,
    // its check mark and its action all go through this lookup, so they always speak of the same
    // layer.
    auto layer = image.layers().lastSelectedLayer();
    // No selection and a layer that cannot carry the mark both give null, and callers need only
    // one test.
    return layer && layer->supportsAlwaysVisibleFlag() ? layer : nullptr;
}
const QString& kAnimationAlwaysVisible = TavMerger::kAnimationAlwaysVisibleKey;
// Serves as the check-mark function of the row, and so has to answer for images where the command
// is disabled as well.
bool isAlwaysVisible(const TavImage3& image)
{
    const auto layer = alwaysVisibleLayer(image);
    // Without a suitable layer the answer is false and the properties are not touched.
    return layer && layer->properties()->boolForKey(kAnimationAlwaysVisible);
}
// Flips the mark of the layer that the check mark describes. The row pairs it with
// isAlwaysVisible, so after a switch the two agree again without any state kept here.
void switchAlwaysVisible(TavImage3& image)
{
    const auto layer = alwaysVisibleLayer(image);
    // Reads the mark and stores its opposite: false becomes true, and the next call makes it false
    // again. The value comes before the key in setBoolForKey, while boolForKey takes the key
    // alone.
    if (layer) layer->properties()->setBoolForKey(!layer->properties()->boolForKey(kAnimationAlwaysVisible), kAnimationAlwaysVisible);
}

// Most rows go through imageCan and onImage. The exceptions leave the image for shared
// controllers: New Layer from Clipboard, Copy Layers and Paste Layers use the pasteboards and
// ignore the image passed in, and New Layer from File hands over to TLMacMenu. Duplicate as New
// Document passes shared_from_this, so the image must already be owned by a shared_ptr. Copy
// Layers and Paste Layers also take their titles from the layer pasteboard at run time; the nulls
// before that function fill fields they do not use. Delete has a bare key as its shortcut, without
// a modifier.
constexpr TLImageMenuCommand kLayerCommands[] = {
    {"newLayer", "New Layer", always, onImage<&TavImageLayers::addEmptyLayer>, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
    {"addLayerFromClipboard", "New Layer from Clipboard", [](const TavImage3&) { return pasteboard().canCopyFromPasteboard(); },
     [](TavImage3&) { pasteboard().copyImageAsLayerFromPasteboard(); }},
    {"addLayerFromOther", "New Layer from File...", always, [](TavImage3&) { TLMacMenu::addLayerFromOther(); }},
    {"addLayerViaCopy", "New Layer via Copy", imageCan<&TavImageLayers::canAddLayerViaCopy>, onImage<&TavImageLayers::addLayerViaCopy>,
     keys(Qt::CTRL | Qt::Key_J)},
    {"addLayerViaCut", "New Layer via Cut", imageCan<&TavImageLayers::canAddLayerViaCut>, onImage<&TavImageLayers::addLayerViaCut>,
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_J)},
    {"addLayerViaMerge", "New Layer via Merge", imageCan<&TavImageLayers::canAddLayerViaMerge>, onImage<&TavImageLayers::addLayerViaMerge>},
    {"newGroup", "New Group", always, onImage<&TavImageLayers::addLayersGroup>},
    {"duplicateLayer", "Duplicate", imageCan<&TavImage3::hasSelectedLayers>, onImage<&TavImageLayers::duplicateSelectedLayers>, 0, true},
    {"duplicateLayerAsNewDocument", "Duplicate as New Document", imageCan<&TavImage3::hasSelectedLayers>,
     [](TavImage3& image) { TLDocumentController::sharedDocumentController()->openAndShowDocumentFromSelectedLayersOfImage(image.shared_from_this()); }},
    {"copyLayers", "Copy Layers", [](const TavImage3&) { return layerPasteboard().canCopySelectedLayers(); },
     [](TavImage3&) { layerPasteboard().copySelectedLayers(); }, 0, false, nullptr, nullptr,
     [](const TavImage3&) { return layerPasteboard().copyMenuTitle(); }},
    {"pasteLayers", "Paste Layers", [](const TavImage3&) { return layerPasteboard().canPasteLayers(); },
     [](TavImage3&) { layerPasteboard().pasteLayers(); }, 0, false, nullptr, nullptr,
     [](const TavImage3&) { return layerPasteboard().pasteMenuTitle(); }},
    {"deleteLayer", "Delete", imageCan<&TavImage3::hasSelectedLayers>, onImage<&TavImageLayers::deleteSelectedLayers>, keys(Qt::Key_Delete)},
    {"cropLayerToSelection", "Crop to Selection", imageCan<&TavImageLayers::canCropSelectedLayersToSelection>,
     onImage<&TavImageLayers::cropSelectedLayersToSelection>, 0, true},
    {"cropLayerToImageBounds", "Crop to Image Bounds", imageCan<&TavImageLayers::canCropSelectedLayersToImageBounds>,
     onImage<&TavImageLayers::cropSelectedLayersToImageBounds>},
    {"rasterizeLayers", "Rasterize", imageCan<&TavImageLayers::canRasterizeLayers>, onImage<&TavImageLayers::rasterizeLayers>},
    {"resetLayerTransform", "Reset Transform", imageCan<&TavImageLayers::canResetLayerTransform>, onImage<&TavImageLayers::resetLayerTransform>},
    {"groupLayers", "Group Layers", imageCan<&TavImageLayers::canGroupLayers>, onImage<&TavImageLayers::groupLayers>, keys(Qt::CTRL | Qt::Key_G), true},
    {"ungroupLayers", "Ungroup Layers", imageCan<&TavImageLayers::canUngroupLayers>, onImage<&TavImageLayers::ungroupLayers>,
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_G)},
    {"bringLayerForward", "Bring Forward", imageCan<&TavImageLayers::canBringLayerForward>, onImage<&TavImageLayers::bringLayerForward>,
     keys(Qt::CTRL | Qt::Key_BracketRight)},
    {"sendLayerBackward", "Send Backward", imageCan<&TavImageLayers::canSendLayerBackward>, onImage<&TavImageLayers::sendLayerBackward>,
     keys(Qt::CTRL | Qt::Key_BracketLeft)},
    {"selectPreviousLayer", "Select Previous Layer", imageCan<&TavImageLayers::canActivatePreviousLayer>, onImage<&TavImageLayers::activatePreviousLayer>,
     keys(Qt::ALT | Qt::Key_BracketLeft)},
    {"selectNextLayer", "Select Next Layer", imageCan<&TavImageLayers::canActivateNextLayer>, onImage<&TavImageLayers::activateNextLayer>,
     keys(Qt::ALT | Qt::Key_BracketRight)},
};

// Aligning and distributing share canAlign, so all eight are enabled together. Distributing has no
// ask function of its own, so a rule that holds only for it, such as a larger number of layers,
// would need a new one in its two rows.
constexpr TLImageMenuCommand kLayerAlignCommands[] = {
    {"alignLeft", "Align Left", imageCan<&TavImageLayers::canAlign>, onImage<&TavImageLayers::alignLeft>},
    {"alignCenter", "Align Center", imageCan<&TavImageLayers::canAlign>, onImage<&TavImageLayers::alignCenter>},
    {"alignRight", "Align Right", imageCan<&TavImageLayers::canAlign>, onImage<&TavImageLayers::alignRight>},
    {"alignTop", "Align Top", imageCan<&TavImageLayers::canAlign>, onImage<&TavImageLayers::alignTop>, 0, true},
    {"alignMiddle", "Align Middle", imageCan<&TavImageLayers::canAlign>, onImage<&TavImageLayers::alignMiddle>},
    {"alignBottom", "Align Bottom", imageCan<&TavImageLayers::canAlign>, onImage<&TavImageLayers::alignBottom>},
    {"distributeSpacingX", "Distribute Horizontally", imageCan<&TavImageLayers::canAlign>, onImage<&TavImageLayers::distributeSpacingX>, 0, true},
    {"distributeSpacingY", "Distribute Vertically", imageCan<&TavImageLayers::canAlign>, onImage<&TavImageLayers::distributeSpacingY>},
};

// Show and Hide each have their own ask function, and both can be enabled at once. The third row
// does either, and its title comes from showHideTitle, which names the direction. That function
// tests the same canDisableLayers and canEnableLayers as the first two rows, which keeps the three
// in step.
constexpr TLImageMenuCommand kLayerVisibilityCommands[] = {
    {"showLayers", "Show Layers", imageCan<&TavImageLayers::canEnableLayers>, onImage<&TavImageLayers::enableSelectedLayers>, 0, true},
    {"hideLayers", "Hide Layers", imageCan<&TavImageLayers::canDisableLayers>, onImage<&TavImageLayers::disableSelectedLayers>},
    {"showHideLayers", "Show/Hide", imageCan<&TavImageLayers::canDisableEnableLayers>, onImage<&TavImageLayers::disableEnableSelectedLayers>, 0, false,
     nullptr, nullptr, showHideTitle},
};

// Each row asks about itself, with an ask function named after the method it runs. The first four
// differ in what the mask starts from, everything or the selection, and in whether that is
// revealed or hidden. Release Mask serves both ordinary and clipping masks, so there is one row to
// undo either of the two before it.
constexpr TLImageMenuCommand kLayerMaskCommands[] = {
    {"maskRevealAll", "Reveal All", imageCan<&TavImageLayers::canMaskRevealAll>, onImage<&TavImageLayers::maskRevealAll>},
    {"maskHideAll", "Hide All", imageCan<&TavImageLayers::canMaskHideAll>, onImage<&TavImageLayers::maskHideAll>},
    {"maskRevealSelection", "Reveal Selection", imageCan<&TavImageLayers::canMaskRevealSelection>, onImage<&TavImageLayers::maskRevealSelection>},
    {"maskHideSelection", "Hide Selection", imageCan<&TavImageLayers::canMaskHideSelection>, onImage<&TavImageLayers::maskHideSelection>},
    {"enableMask", "Use as Mask", imageCan<&TavImageLayers::canEnableMask>, onImage<&TavImageLayers::enableMask>, 0, true},
    {"enableClippingMask", "Use as Clipping Mask", imageCan<&TavImageLayers::canEnableClippingMask>, onImage<&TavImageLayers::enableClippingMask>},
    {"disableMaskOrClippingMask", "Release Mask", imageCan<&TavImageLayers::canDisableMaskOrClippingMask>,
     onImage<&TavImageLayers::disableMaskOrClippingMask>},
};

// These methods belong to TavImageSessions and not to TavImageLayers. The rows look the same as
// the layer rows because ownerOf finds the right part from the type of the member pointer. Enable
// and Disable are separate commands here, so neither needs a check mark.
constexpr TLImageMenuCommand kLayerEffectsCommands[] = {
    {"enableEffects", "Enable Effects", imageCan<&TavImageSessions::canEnableEffects>, onImage<&TavImageSessions::enableEffects>},
    {"disableEffects", "Disable Effects", imageCan<&TavImageSessions::canDisableEffects>, onImage<&TavImageSessions::disableEffects>},
    {"copyEffects", "Copy Effects", imageCan<&TavImageSessions::canCopyEffects>, onImage<&TavImageSessions::copyEffects>, 0, true},
    {"pasteEffects", "Paste Effects", imageCan<&TavImageSessions::canPasteEffects>, onImage<&TavImageSessions::pasteEffects>},
    {"clearEffects", "Clear Effects", imageCan<&TavImageSessions::canClearEffects>, onImage<&TavImageSessions::clearEffects>},
    {"rasterizeEffects", "Rasterize Effects", imageCan<&TavImageSessions::canRasterizeEffects>, onImage<&TavImageSessions::rasterizeEffects>},
};

// Each lock, mark and attachment is check-marked while a selected layer has what the command can
// take away.
constexpr TLImageMenuCommand kLayerStateCommands[] = {
    {"lockUnlockTransparency", "Lock Transparency", imageCan<&TavImageLayers::canLockUnlockTransparency>, onImage<&TavImageLayers::lockUnlockTransparency>,
     0, true, nullptr, imageCan<&TavImageLayers::canUnlockTransparency>},
    {"lockUnlockPixels", "Lock Pixels", imageCan<&TavImageLayers::canLockUnlockPixels>, onImage<&TavImageLayers::lockUnlockPixels>, 0, false, nullptr,
     imageCan<&TavImageLayers::canUnlockPixels>},
    {"lockUnlockPosition", "Lock Position", imageCan<&TavImageLayers::canLockUnlockPosition>, onImage<&TavImageLayers::lockUnlockPosition>, 0, false,
     nullptr, imageCan<&TavImageLayers::canUnlockPosition>},
    {"reference", "Reference Layer", imageCan<&TavImageLayers::canReferenceOrDereferenceSelectedLayers>,
     onImage<&TavImageLayers::referenceOrDereferenceSelectedLayers>, 0, false, nullptr, imageCan<&TavImageLayers::canDereferenceSelectedLayers>},
    {"alwaysVisibleSettingDidChange", "Always Visible in Animation", [](const TavImage3& image) { return alwaysVisibleLayer(image) != nullptr; },
     switchAlwaysVisible, 0, false, nullptr, isAlwaysVisible},
    {"mergeDown", "Merge Down", imageCan<&TavImageLayers::canMergeAuto>, onImage<&TavImageLayers::mergeAuto>, keys(Qt::CTRL | Qt::Key_E), true},
    {"mergeGroup", "Merge Group", imageCan<&TavImageLayers::canMergeGroup>, onImage<&TavImageLayers::mergeGroup>},
    {"mergeSelected", "Merge Selected", imageCan<&TavImageLayers::canMergeSelected>, onImage<&TavImageLayers::mergeSelected>},
    {"mergeVisible", "Merge Visible", imageCan<&TavImageLayers::canMergeVisible>, onImage<&TavImageLayers::mergeVisible>,
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
    {"mergeAll", "Merge All", imageCan<&TavImageLayers::canMergeAll>, onImage<&TavImageLayers::mergeAll>},
    {"mergeFlatten", "Flatten", imageCan<&TavImageLayers::canMergeFlatten>, onImage<&TavImageLayers::mergeFlatten>},
    {"autosetGuides", "Attach Guides", imageCan<&TavImageHelpers::canEnableDisableAutosetGuides>, onImage<&TavImageHelpers::enableDisableAutosetGuides>, 0,
     true, nullptr, imageCan<&TavImageHelpers::canDisableAutosetGuides>},
    {"autosetGrid", "Attach Grid", imageCan<&TavImageHelpers::canEnableDisableAutosetGrid>, onImage<&TavImageHelpers::enableDisableAutosetGrid>, 0, false,
     nullptr, imageCan<&TavImageHelpers::canDisableAutosetGrid>},
    {"autosetPerspectiveGrid", "Attach Perspective Grid", imageCan<&TavImageHelpers::canEnableDisableAutosetPerspectiveGrid>,
     onImage<&TavImageHelpers::enableDisableAutosetPerspectiveGrid>, 0, false, nullptr, imageCan<&TavImageHelpers::canDisableAutosetPerspectiveGrid>},
};
}  // namespace

// The tables have static storage, so a span stays valid for the whole run and may be kept without
// copying the rows. Its length comes from the array: the selection table gives 4 and the mask
// table 7, and a new row needs no count changed here. The rows come in the order in which they are
// written.
std::span<const TLImageMenuCommand> menu_commands::editMenuCommands() { return kEditCommands; }
std::span<const TLImageMenuCommand> menu_commands::imageMenuCommands() { return kImageCommands; }
// The selection commands come as four spans, this one and the three after it, so that each group
// can be placed by itself. None includes the rows of another, and a caller that wants them all has
// to go through all four.
std::span<const TLImageMenuCommand> menu_commands::selectionMenuCommands() { return kSelectionCommands; }
std::span<const TLImageMenuCommand> menu_commands::selectionTransparencyCommands() { return kSelectionTransparencyCommands; }
std::span<const TLImageMenuCommand> menu_commands::selectionModifyCommands() { return kSelectionModifyCommands; }
std::span<const TLImageMenuCommand> menu_commands::selectionTransformCommands() { return kSelectionTransformCommands; }
// The layer commands are likewise split, into this span and the five that follow. A search for a
// layer action by name has to cover all six: mergeDown, for instance, is among the state commands
// and not here.
std::span<const TLImageMenuCommand> menu_commands::layerMenuCommands() { return kLayerCommands; }
std::span<const TLImageMenuCommand> menu_commands::layerAlignCommands() { return kLayerAlignCommands; }
std::span<const TLImageMenuCommand> menu_commands::layerVisibilityCommands() { return kLayerVisibilityCommands; }
std::span<const TLImageMenuCommand> menu_commands::layerMaskCommands() { return kLayerMaskCommands; }
std::span<const TLImageMenuCommand> menu_commands::layerEffectsCommands() { return kLayerEffectsCommands; }
std::span<const TLImageMenuCommand> menu_commands::layerStateCommands() { return kLayerStateCommands; }

// Names the command that applies an adjustment directly. The name is the fixed prefix followed by
// the kind's stem, so a stem "Abc" would give "adjustAbc". Unlike the function below, it does not
// look at the kind's type and gives a name for every kind.
QString menu_commands::quickAdjustmentAction(const TavAdjustmentIdentity& kind)
{
    // The stem is read as Latin-1 and joined unchanged, so its capital letter has to be in the
    // stem already.
    return QStringLiteral("adjust") + QLatin1String(kind.menu.actionStem);
}

// Names the command that adds the same adjustment as a layer. Prefix and suffix both differ from
// the direct command, so the two names for one kind cannot clash: the stem "Abc" would give
// "newAbcAdjustmentLayer" here.
QString menu_commands::adjustmentLayerAction(const TavAdjustmentIdentity& kind)
{
    // A kind without a type has no such command and gets a null string, so callers must test for
    // an empty name before they use it.
    if (!kind.type) return {};
    return QStringLiteral("new") + QLatin1String(kind.menu.actionStem) + QStringLiteral("AdjustmentLayer");
}
