#pragma once
// One entry of a tool's list of key commands: the key code as text, a kind (4 for a plain key,
// 0 for an entry without one) and the command's title.

#include <QString>

struct TavToolKeyCommand {
    QString keyCode;
    int kind = 0;
    QString title;
    bool operator==(const TavToolKeyCommand&) const = default;
};
