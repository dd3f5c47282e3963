#pragma once
// The range stretch of automatic contrast and levels: each of red, green and blue is mapped
// linearly from its own occupied range (minimum to maximum, from the layer's statistics under the
// mask) onto a target range. Contrast stretches all three together, the overall lowest value
// going to 0 and the overall highest to 255, so the colour balance stays; levels stretches each
// channel onto 0 … 255 on its own. A channel of one value, and a layer of one value overall, is
// left as it is.

class TavOperation2;

class TavAutoChannelStretch {
public:
    enum class Targets { Together, EachChannel };

    static void processKernel(const TavOperation2& kernel, Targets targets);
};
