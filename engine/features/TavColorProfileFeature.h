#pragma once
// The colour-profile dialogs' features: assign a profile (the name changes, the pixels do not)
// and match a profile (the pixels are converted into the new profile, then the name changes).
// Both show the picture under the chosen profile while the dialog runs; neither has a process,
// cancel or reset of its own: the dialog calls the operations.

#include "engine/features/TavFeaturable.h"

class TavColorProfileFeature : public TavFeaturable {
public:
    // The document shows its picture under the profile, without undo.
    void previewWithColorProfileWithName(const QString& name);

protected:
    TavColorProfileFeature() = default;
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

private:
    TavMatchColorProfileFeature() = default;
};
