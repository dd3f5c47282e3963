#pragma once
// The colour profiles a document can be given, chosen by number and found by profile name. Unlike
// the other option lists it keeps an item selection, and the user's own changes live in a single
// custom group merged over the built-in one. Its default group is made from the application's
// "PredefinedColorProfiles" property list, entries taken as they are, in order.

#include "engine/presets/TavPresetKeyNumberContainer.h"

class TavPredefinedColorProfilesPresetContainer : public TavPresetKeyNumberContainer {
public:
    static std::shared_ptr<TavPredefinedColorProfilesPresetContainer> create();

    QString name() const override { return QStringLiteral("Color Profiles"); }
    QString folderName() const override { return name(); }
    int type() const override { return ColorProfileList; }
    const TavPresetItemClass& itemClass() const override;
    std::optional<double> preferredControllerWidth() const override { return 380; }
    // A missing resource gives an empty group file.
    void createDefaultGroupAtURL(const QString& url) override;

private:
    TavPredefinedColorProfilesPresetContainer() = default;
};
