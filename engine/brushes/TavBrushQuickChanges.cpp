/*
 * Keeps one process-wide library pointer in a function-local static, which setLibrary replaces and
 * library hands out as a shared owner.
 */
#include "engine/brushes/TavBrushQuickChanges.h"

namespace {
std::shared_ptr<TavBrushQuickChanges>& installedLibrary()
{
    static std::shared_ptr<TavBrushQuickChanges> library;
    return library;
}
}  // namespace

std::shared_ptr<TavBrushQuickChanges> TavBrushQuickChanges::library() { return installedLibrary(); }

void TavBrushQuickChanges::setLibrary(std::shared_ptr<TavBrushQuickChanges> library) { installedLibrary() = std::move(library); }
