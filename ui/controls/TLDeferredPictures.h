#pragma once
// Panel pictures held back while a window brings up its first picture of the canvas: preset
// pictures and layer thumbnails. A preset cell may take a render of the engine for its picture (a
// brush's sample stroke, the first time it is shown), and a layer's thumbnail reduces the layer on
// the GPU; the first of either builds programs the canvas's first frame would wait for. While the
// pictures are held a panel leaves them empty; when they are let go, every panel that held one
// draws it. Main thread only.

#include <QString>

class TLDeferredPictures {
public:
    static inline const QString kReleasedNotification = QStringLiteral("TLDeferredPicturesReleasedNotification");

    static bool held();
    static void hold();
    // Posts kReleasedNotification if the pictures were held.
    static void release();
    // Stops holding without drawing what was held: the window whose start-up held them closes.
    static void cancel();
};
