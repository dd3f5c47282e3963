#pragma once
// The colour-profile dialogs' features: assign a profile (the name changes, the pixels do not)
// and match a profile (the pixels are converted into the new profile, then the name changes).
// Both hold the chosen profile as "color_profile", a number of the colour profiles list, which
// starts at the document's current profile; both show the picture under a profile while the
// dialog runs. Neither has a process, cancel or reset of its own: the dialog calls the
// operations.

#include "engine/features/TavFeaturable.h"

class TavProperty;

class TavColorProfileFeature : public TavFeaturable {
public:
    static inline const QString kColorProfileKey = QStringLiteral("color_profile");
    static constexpr int kMaximumColorProfileNumber = 25;

    // The document shows its picture under the profile, without undo.
    void previewWithColorProfileWithName(const QString& name);
    // The "number" of the first supported profile named exactly as the document's profile; 1
    // when there is none.
    int indexOfCurrentColorProfile() const;
    std::shared_ptr<TavProperty> colorProfile() const;

protected:
    TavColorProfileFeature() = default;
    void buildProperties() override;
    // The lowest number the dialog may choose.
    virtual int minimumColorProfileNumber() const { return 1; }
};

class TavAssignColorProfileFeature : public TavColorProfileFeature {
public:
    static inline const QString kClassName = QStringLiteral("TavAssignColorProfileFeature");
    static std::shared_ptr<TavAssignColorProfileFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    QString controllerName() const override { return QStringLiteral("TLAssignColorProfileViewController"); }
    // The name, as the undo step "Assign Color Profile".
    void applyColorProfileWithName(const QString& name);

private:
    TavAssignColorProfileFeature() = default;
};

class TavMatchColorProfileFeature : public TavColorProfileFeature {
public:
    static inline const QString kClassName = QStringLiteral("TavMatchColorProfileFeature");
    static std::shared_ptr<TavMatchColorProfileFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    QString controllerName() const override { return QStringLiteral("TLMatchColorProfileViewController"); }
    // Every content layer converted into the profile, as the undo step "Match Color Profile"; NO
    // when the profile cannot be matched (the document reported why).
    bool matchColorProfileWithName(const QString& name);

protected:
    // The first entry of the list ("None") is no profile to convert into.
    int minimumColorProfileNumber() const override { return 2; }

private:
    TavMatchColorProfileFeature() = default;
};
