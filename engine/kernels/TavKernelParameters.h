#pragma once
// Parameter reads every kernel shares, with the kernels' own rules for absent or unusable values.

class TavOperation2;

class TavKernelParameters {
public:
    // "radius" in document pixels; absent, negative and NaN radii read 0.
    static float radius(const TavOperation2& kernel);
    // "edgeMode"; absent (0) and other values below 1 read 1, transparent outside.
    static int edgeMode(const TavOperation2& kernel);
};
