#pragma once
// Where the pixels of an output storage of some level stand on a full-size source (a filter's
// whole-layer plain storage): output pixel (j, i), counted from the output's untrimmed origin,
// stands for the block of scale × scale full-size pixels whose top-left is (column(j), row(i)),
// counted from the source's origin; scale is 2^(L − 1) at output level L. Only the output's
// content (columns firstColumn … endColumn − 1, rows firstRow … endRow − 1) is drawn.

class TavStorage2;

struct TavFullSizeGrid {
    float scale = 1;
    int offsetX = 0;
    int offsetY = 0;
    int firstColumn = 0;
    int endColumn = 0;
    int firstRow = 0;
    int endRow = 0;

    static TavFullSizeGrid forOutputOfLevel(const TavStorage2& output, int level, const TavStorage2& source);
    // In single precision, truncated.
    int column(int j) const;
    int row(int i) const;
};
