#pragma once
// The lighting filter's window: each of the five lights has a main group (whether it is on), an
// A group shown while it is on (its type, place, strength and colour) and a B group shown only
// for a spot light that is on (its hotspot, angle and second axis). Only the groups of the light
// chosen by "active" show. Main thread only.

#include "ui/dialogs/TLFilterController.h"

#include <array>

class TLLightingFilterController : public TLFilterController {
public:
    static inline const QString kControllerName = QStringLiteral("TLLightingFilterController");
    static constexpr int kLightCount = 5;
    // "type%d" of a spot light.
    static constexpr int kSpotType = 2;

    TLLightingFilterController(std::shared_ptr<TavTool> tool, QWidget* parent);

    // Light n from 1: its main, A and B groups.
    QWidget* lightView(int n) const { return m_lights.at(n - 1).main; }
    QWidget* lightAView(int n) const { return m_lights.at(n - 1).a; }
    QWidget* lightBView(int n) const { return m_lights.at(n - 1).b; }
    bool isActiveLightSpot() const;
    bool isActiveLightEnabled() const;
    void showChosenView();

protected:
    void windowDidLoad() override;
    void propertyValueChanged(const TavProperty& property) override;

private:
    struct LightGroups {
        QWidget* main = nullptr;
        QWidget* a = nullptr;
        QWidget* b = nullptr;
    };
    int activeLight() const;

    std::array<LightGroups, kLightCount> m_lights;
};
