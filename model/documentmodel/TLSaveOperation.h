#pragma once
// The kinds of save a document runs, by number, and the tests on them.

#include <cstdint>

enum class TLSaveOperation : std::uint32_t {
    Save = 0,
    SaveAs = 1,
    SaveTo = 2,
    AutosaveElsewhere = 3,
    AutosaveInPlace = 4,
    // The autosave that creates a draft.
    AutosaveAs = 5,
    // No save is running.
    None = 0xFFFFFFFFu,
};

inline bool isAutosaveOperation(TLSaveOperation operation)
{
    return operation != TLSaveOperation::None && std::uint32_t(operation) > 2;
}
inline bool isDraftCreationAutosaveOperation(TLSaveOperation operation)
{
    return operation == TLSaveOperation::AutosaveAs;
}
