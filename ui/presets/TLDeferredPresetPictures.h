#pragma once
// Preset pictures held back while a window brings up its first picture of the canvas. A cell of a
// preset panel may take a render of the engine for its picture (a brush's sample stroke, the first
// time it is shown), and a panel full of them would keep the canvas's first frame waiting. While
// the pictures are held a cell leaves its picture empty; when they are let go, every cell that
// held one draws it. Main thread only.

#include <QString>

class TLDeferredPresetPictures {
public:
    static inline const QString kReleasedNotification = QStringLiteral("TLPresetPicturesReleasedNotification");

    static bool held();
    static void hold();
    // Posts kReleasedNotification if the pictures were held.
    static void release();
    // Stops holding without drawing what was held: the window whose start-up held them closes.
    static void cancel();
};
