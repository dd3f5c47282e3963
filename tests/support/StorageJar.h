#pragma once
// Cleans up the storages a test made, also when it fails half-way.

#include "engine/storage/TavStorage2.h"

#include <memory>
#include <vector>

class StorageJar {
public:
    using Storage = std::shared_ptr<TavStorage2>;

    ~StorageJar()
    {
        for (const Storage& s : m_storages) s->cleanup();
    }
    Storage keep(Storage s)
    {
        m_storages.push_back(s);
        return s;
    }

private:
    std::vector<Storage> m_storages;
};
