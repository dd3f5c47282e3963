#pragma once
// Converts a run of pixels between formats with exactly the result of calling
// TavPixelTools::convertFromToSrcDstRGBMode on each pixel in turn, with the common working pairs
// done by loops that vectorise.
//
// The two runs may overlap as an in-place format change does: the run is then converted as a
// per-pixel loop would be, walking from the last pixel to the first when dst starts after src (or
// at src with wider destination pixels) and from the first pixel on otherwise. That is safe, and
// equal to converting a copy of the source, when dst starts at or after src with destination
// pixels at least as wide, or at or before src with destination pixels no wider.

class TavPixelRowConverter {
public:
    static void convertRow(int from, int to, const void* src, void* dst, int count, float r, float g, float b,
                           int mode);

    // Converts an image of width × height pixels, rows bytesPerRow apart; the padding after each
    // row's pixels is left alone. Separate buffers are converted with the rows spread over the
    // parallel workers. The same buffer (an in-place format change) is converted one row at a
    // time, from the last row up when destination rows start later, else from the first down.
    static void convertRows(int from, int to, const void* src, int srcBytesPerRow, void* dst, int dstBytesPerRow,
                            int width, int height, float r, float g, float b, int mode);
};
