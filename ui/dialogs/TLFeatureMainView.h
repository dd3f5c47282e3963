#pragma once
// The background of the feature dialogs: the darker theme grey.

#include "ui/controls/TLFillView.h"
#include "util/TavColorAdditions.h"

class TLFeatureMainView : public TLFillView {
public:
    explicit TLFeatureMainView(QWidget* parent = nullptr) : TLFillView(color::qColor(color::tavloraDarkerGrayColor()), parent) {}
};
