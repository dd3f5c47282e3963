#pragma once
// One group of the marching ants' points, as the selection mask hands it to the canvas: x, y float
// pairs (view points, or clip space once converted), their count, and whether they still need
// converting for the display.

struct TavPointGroup {
    float* points = nullptr;
    int count = 0;
    bool needsConverting = false;
};
