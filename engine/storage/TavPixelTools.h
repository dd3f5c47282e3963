#pragma once
// Pixel format look-ups and the one-pixel format conversion that every pixel loop of the
// engine relies on. Formats are the integers 0-20 (see the table in TavPixelTools.cpp);
// every format-dependent loop asks these look-ups rather than keeping its own table.

class TavPixelTools {
public:
    // Formats 2-20 read the table; 0, 1 and any other number give 1.
    static int bytesPerPixel(int format);
    // Formats 5-20 read the table; any other number gives 1.
    static int componentsPerPixel(int format);
    // Formats 2-20 read the table; any other number gives 1.
    static int bytesPerComponent(int format);

    // The 16-bit working formats for one-component and for RGBA content.
    static constexpr int bestOneComponent16bitFormat() { return 3; }
    static constexpr int bestRGBA16bitFormat() { return 7; }

    // Converts one pixel from format `from` at src to format `to` at dst. (r, g, b) is the colour
    // a one-component value is spread over (and, in mode 0, the grey level r behind a colour
    // reduced to one component). Mode 0: a one-component value is coverage of the colour, a colour
    // becomes its luminance over grey r; mode 1: a one-component value is an opaque grey, RGBA
    // becomes its alpha; mode 2: a colour becomes its luminance over white; other values act as 0.
    // Pairs without a rule (equal formats, formats 4 and 8, import formats as destination, ...)
    // write nothing. Every source byte is read before any destination byte is written, so the
    // two pixels may overlap.
    static void convertFromToSrcDstRGBMode(int from, int to, const void* src, void* dst, float r, float g,
                                           float b, int mode);
};
