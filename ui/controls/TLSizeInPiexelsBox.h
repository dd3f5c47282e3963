#pragma once
// The row of the size dialogs that shows the size their width and height fields give, in pixels:
// "%d x %d". It follows the width, the height and the resolution of the dialog's property set.

#include "ui/controls/TLControlBox.h"

#include <memory>

class TavNotification;
class TavProperties;

class TLSizeInPiexelsBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLSizeInPiexelsBox(const QRect& frame, QWidget* parent = nullptr);

    ~TLSizeInPiexelsBox() override;

    // Keeps the set, follows its value changes and shows its size at once.
    void configureFromProperties(const std::shared_ptr<TavProperties>& properties);
    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }
    // Observer: a change of the set's width, height or resolution shows the size again.
    void propertyValueChanged(const TavNotification& notification);
    // Shows the set's width and height in pixels; without a set nothing changes.
    void updateDetailLabel();

    TLLabel* titleLabel() const { return label(); }
    TLLabel* pixelLabel() const { return m_pixelLabel; }

private:
    void commonInit();

    TLLabel* m_pixelLabel = nullptr;
    std::shared_ptr<TavProperties> m_properties;
};
