#pragma once
// Told by the tool bar how high its column of buttons is, once the buttons exist.

class Tools2ViewDelegate {
public:
    virtual ~Tools2ViewDelegate() = default;
    virtual void toolButtonsDidFinishCreatingWithHeight(int height) = 0;
};
