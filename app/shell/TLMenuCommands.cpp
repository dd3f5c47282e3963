#include "app/shell/TLMenuCommands.h"

#include "engine/image/TavImage3.h"

namespace {
constexpr int keys(QKeyCombination combination) { return combination.toCombined(); }

constexpr TLImageMenuCommand kEditCommands[] = {
    {"cut", "Cut", [](const TavImage3& i) { return i.editCanCut(); }, [](TavImage3& i) { i.editCut(); }, keys(Qt::CTRL | Qt::Key_X), true, "cut"},
    {"copy", "Copy", [](const TavImage3& i) { return i.editCanCopy(); }, [](TavImage3& i) { i.editCopy(); }, keys(Qt::CTRL | Qt::Key_C), false, "copy"},
    {"copyMerged", "Copy Merged", [](const TavImage3& i) { return i.editCanCopyMerged(); }, [](TavImage3& i) { i.editCopyMerged(); },
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
    {"copyUntrimmed", "Copy Untrimmed", [](const TavImage3& i) { return i.editCanCopy(); }, [](TavImage3& i) { i.editCopyUntrimmed(); }},
    {"copyUntrimmedMerged", "Copy Untrimmed Merged", [](const TavImage3& i) { return i.editCanCopyMerged(); },
     [](TavImage3& i) { i.editCopyUntrimmedMerged(); }},
    {"paste", "Paste", [](const TavImage3& i) { return i.editCanPaste(); }, [](TavImage3& i) { i.editPaste(); }, keys(Qt::CTRL | Qt::Key_V), false,
     "paste"},
    {"pasteWithoutFormat", "Paste Without Formatting", [](const TavImage3& i) { return i.editCanPasteWithoutFormat(); },
     [](TavImage3& i) { i.editPasteWithoutFormat(); }, keys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V), false, "pasteAsPlainText"},
    {"pasteInPlace", "Paste In Place", [](const TavImage3& i) { return i.editCanPasteInPlace(); }, [](TavImage3& i) { i.editPasteInPlace(); },
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
    {"clear", "Clear", [](const TavImage3& i) { return i.editCanClear(); }, [](TavImage3& i) { i.editClear(); }, 0, true},
    {"fill", "Fill...", [](const TavImage3& i) { return i.editCanFill(); }, [](TavImage3& i) { i.editFill(); }, keys(Qt::SHIFT | Qt::Key_F5)},
    {"patternFill", "Pattern Fill...", [](const TavImage3& i) { return i.editCanFill(); }, [](TavImage3& i) { i.editPatternFill(); }},
    {"fillWithWhite", "Fill With White", [](const TavImage3& i) { return i.editCanFill(); }, [](TavImage3& i) { i.editFillWithWhite(); }},
    {"fillWithBlack", "Fill With Black", [](const TavImage3& i) { return i.editCanFill(); }, [](TavImage3& i) { i.editFillWithBlack(); }},
    {"fillWithGray", "Fill With 50% Gray", [](const TavImage3& i) { return i.editCanFill(); }, [](TavImage3& i) { i.editFillWithGray(); }},
    {"fillWithCurrentColor", "Fill With Current Color", [](const TavImage3& i) { return i.editCanFill(); },
     [](TavImage3& i) { i.editFillWithCurrentColor(); }, keys(Qt::ALT | Qt::Key_Backspace)},
    {"inpaint", "Inpaint", [](const TavImage3& i) { return i.editCanInpaint(); }, [](TavImage3& i) { i.editInpaint(); }, 0, true},
    {"elastify", "Liquify", [](const TavImage3& i) { return i.editCanElastify(); }, [](TavImage3& i) { i.editElastify(); }},
    {"transform", "Free Transform", [](const TavImage3& i) { return i.editCanTransform(); }, [](TavImage3& i) { i.editTransform(); },
     keys(Qt::CTRL | Qt::Key_T), true},
    {"transformRotate90Right", "Rotate 90° Clockwise", [](const TavImage3& i) { return i.editCanTransform(); },
     [](TavImage3& i) { i.editTransformRotate90Right(); }},
    {"transformRotate90Left", "Rotate 90° Counterclockwise", [](const TavImage3& i) { return i.editCanTransform(); },
     [](TavImage3& i) { i.editTransformRotate90Left(); }},
    {"transformRotate180", "Rotate 180°", [](const TavImage3& i) { return i.editCanTransform(); }, [](TavImage3& i) { i.editTransformRotate180(); }},
    {"transformFlipHorizontal", "Flip Horizontal", [](const TavImage3& i) { return i.editCanTransform(); },
     [](TavImage3& i) { i.editTransformFlipHorizontal(); }},
    {"transformFlipVertical", "Flip Vertical", [](const TavImage3& i) { return i.editCanTransform(); },
     [](TavImage3& i) { i.editTransformFlipVertical(); }},
};

constexpr TLImageMenuCommand kImageCommands[] = {
    {"imageResizeImage", "Image Size...", [](const TavImage3& i) { return i.imageCanResizeImage(); }, [](TavImage3& i) { i.imageResizeImage(); },
     keys(Qt::CTRL | Qt::ALT | Qt::Key_I)},
    {"imageResizeCanvas", "Canvas Size...", [](const TavImage3& i) { return i.imageCanResizeCanvas(); }, [](TavImage3& i) { i.imageResizeCanvas(); },
     keys(Qt::CTRL | Qt::ALT | Qt::Key_C)},
    {"imageTrimTransparent", "Trim Transparent Pixels", nullptr, [](TavImage3& i) { i.imageTrimTransparent(); }, 0, true},
    {"imageTrimTopLeft", "Trim Top Left Pixel Color", nullptr, [](TavImage3& i) { i.imageTrimTopLeft(); }},
    {"imageTrimBottomRight", "Trim Bottom Right Pixel Color", nullptr, [](TavImage3& i) { i.imageTrimBottomRight(); }},
    {"imageRevealAll", "Reveal All", [](const TavImage3& i) { return i.imageCanRevealAll(); }, [](TavImage3& i) { i.imageRevealAll(); }},
    {"imageCropToSelection", "Crop To Selection", [](const TavImage3& i) { return i.imageCanCropToSelection(); },
     [](TavImage3& i) { i.imageCropToSelection(); }},
    {"imageRotate90Right", "Rotate Image 90° Clockwise", [](const TavImage3& i) { return i.imageCanTransform(); },
     [](TavImage3& i) { i.imageTransformRotate90Right(); }, 0, true},
    {"imageRotate90Left", "Rotate Image 90° Counterclockwise", [](const TavImage3& i) { return i.imageCanTransform(); },
     [](TavImage3& i) { i.imageTransformRotate90Left(); }},
    {"imageRotate180", "Rotate Image 180°", [](const TavImage3& i) { return i.imageCanTransform(); },
     [](TavImage3& i) { i.imageTransformRotate180(); }},
    {"imageFlipHorizontal", "Flip Image Horizontal", [](const TavImage3& i) { return i.imageCanTransform(); },
     [](TavImage3& i) { i.imageTransformFlipHorizontal(); }},
    {"imageFlipVertical", "Flip Image Vertical", [](const TavImage3& i) { return i.imageCanTransform(); },
     [](TavImage3& i) { i.imageTransformFlipVertical(); }},
    {"imageAssignProfile", "Assign Profile...", [](const TavImage3& i) { return i.imageCanManageColorProfile(); },
     [](TavImage3& i) { i.imageAssignColorProfile(); }, 0, true},
    {"imageMatchProfile", "Convert to Profile...", [](const TavImage3& i) { return i.imageCanManageColorProfile(); },
     [](TavImage3& i) { i.imageMatchColorProfile(); }},
};
}  // namespace

std::span<const TLImageMenuCommand> menu_commands::editMenuCommands() { return kEditCommands; }
std::span<const TLImageMenuCommand> menu_commands::imageMenuCommands() { return kImageCommands; }
