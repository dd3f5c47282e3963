#pragma once
// What a preset drop would do, made again on every movement of the pointer.

#include "ui/presets/TLIndexPath.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class TavPresetItem;

struct TLDroppedBundle {
    enum Mode : qint32 { kNone = 0, kInsert = 1, kReplace = 2, kMove = 3, kDelete = 4 };

    qint32 mode = kNone;
    // The item's position in the source collection (move and delete).
    TLIndexPath sourceIndexPath;
    // The target position (insert, replace and move).
    TLIndexPath destIndexPath;
    std::shared_ptr<TavPresetItem> dataItem;
    // A view adopting TLDroppable: the one that receives dropBundle.
    QPointer<QWidget> destDroppableView;
};
