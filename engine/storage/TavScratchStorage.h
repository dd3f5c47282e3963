#pragma once
// One kept scratch storage on the GPU: a one-texel fill colour, or an edge strip of a given size.
// Region gathering reuses it from tile to tile and makes it anew only when the format or size
// changes, which keeps the GL objects and the budget steady during a refresh.

#include "platform/TavColor.h"
#include "platform/TavGeometry.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TavAuxStorage;

class TavScratchStorage {
public:
    explicit TavScratchStorage(QString name) : m_name(std::move(name)) {}
    ~TavScratchStorage();
    TavScratchStorage(const TavScratchStorage&) = delete;
    TavScratchStorage& operator=(const TavScratchStorage&) = delete;

    // A 1 x 1 storage of the format filled with the colour.
    std::shared_ptr<TavAuxStorage> fillStorageWithColorFormat(const TavColor& color, int64_t format);
    // A storage of that size and format; its content is whatever the last user left.
    std::shared_ptr<TavAuxStorage> storageWithSizeFormat(TavSize size, int64_t format);
    void cleanup();

private:
    QString m_name;
    std::shared_ptr<TavAuxStorage> m_storage;
    std::optional<TavColor> m_color;
};
