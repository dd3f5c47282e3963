#pragma once
// The wind filter's window: the direction of a linear wind ("mode" 1) and the centre the other
// modes blow to or from are two groups of rows, of which only the one the mode uses shows.
// Main thread only.

#include "ui/dialogs/TLFilterController.h"

class TLWindFilterController : public TLFilterController {
public:
    static inline const QString kControllerName = QStringLiteral("TLWindFilterController");

    TLWindFilterController(std::shared_ptr<TavTool> tool, QWidget* parent);

    QWidget* angleView() const { return m_angleView; }
    QWidget* centerView() const { return m_centerView; }
    bool isLinear() const;
    void showHideAngle();

protected:
    void windowDidLoad() override;
    void propertyValueChanged(const TavProperty& property) override;

private:
    QWidget* m_angleView = nullptr;
    QWidget* m_centerView = nullptr;
};
