#pragma once
// What a reader of outside bytes hands back: a storage, or the error that kept it from making
// one. A storage may come with an error too: it was made as a placeholder because the bytes were
// damaged, and the caller should record the damage.

#include "platform/TavError.h"

#include <QString>

#include <memory>
#include <optional>

class TavStorage2;

struct TavStorageResult {
    // Error codes of the pixel readers.
    static constexpr int kUnreadable = 1;   // the bytes are not what they claim to be
    static constexpr int kTooLarge = 2;     // sizes beyond what the engine holds
    static constexpr int kNoMemory = 3;
    static constexpr int kDamaged = 4;      // a placeholder was made in place of damaged pixels

    std::shared_ptr<TavStorage2> storage;
    std::optional<TavError> error;

    static TavStorageResult failure(int code, const QString& message)
    {
        return {nullptr, TavError{TavError::kDomain, code, message}};
    }
};
