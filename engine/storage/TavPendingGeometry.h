#pragma once
// What a tiled buffer's lazy geometry has still to do, shared with its tiles: a tile's geometry
// query reads it without taking hold of the buffer, which costs two atomic operations on every
// query, and takes hold only when there is work.

struct TavPendingGeometry {
    // Every tile's rectangles and texture coordinates are to be worked out again.
    bool tileData = true;
    // Missing tiles are to be made and useless ones removed.
    bool storages = true;

    bool any() const { return tileData || storages; }
};
