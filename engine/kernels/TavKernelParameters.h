#pragma once
// Parameter reads every kernel shares, with the kernels' own rules for absent or unusable values.

class TavOperation2;

class TavKernelParameters {
public:
    // The keys of the parameters many kernels read.
    static constexpr const char* kRadius = "radius";
    static constexpr const char* kEdgeMode = "edgeMode";
    // Set while a filter applies: the kernel computes every pixel rather than a preview's sample.
    static constexpr const char* kHighestQuality = "highestQuality";
    // The document's size, for kernels that place their work in it.
    static constexpr const char* kImageWidth = "imageWidth";
    static constexpr const char* kImageHeight = "imageHeight";
    // "radius" in document pixels; absent, negative and NaN radii read 0.
    static float radius(const TavOperation2& kernel);
    // "edgeMode"; absent (0) and other values below 1 read 1, transparent outside.
    static int edgeMode(const TavOperation2& kernel);
};
