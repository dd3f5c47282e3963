#pragma once
// What the new image, resize image and resize canvas sheets share: a width and a height field that
// show their lengths in one unit, the size in pixels below them, and the hearing of the changes of
// the set they edit. Main thread only.

#include "app/shell/TLFeatureController.h"

class TavNotification;
class TavProperties;
class TavProperty;
class TLSizeInPiexelsBox;
class TLTextFieldWideBox;

class TLSizeFeatureController : public TLFeatureController {
public:
    ~TLSizeFeatureController() override;

    TLTextFieldWideBox* widthBox() const { return m_widthBox; }
    TLTextFieldWideBox* heightBox() const { return m_heightBox; }
    TLSizeInPiexelsBox* sizeInPixelsBox() const { return m_sizeInPixelsBox; }

protected:
    static inline const QString kWidthKey = QStringLiteral("width");
    static inline const QString kHeightKey = QStringLiteral("height");
    static inline const QString kUnitsKey = QStringLiteral("units");

    explicit TLSizeFeatureController(QWidget* parent);
    // The set the fields edit: the feature's, or a model of the sheet's own.
    virtual std::shared_ptr<TavProperties> editedProperties() const;
    // Which of the set's properties changed; the kinds answer it.
    virtual void propertyValueChanged(const std::shared_ptr<TavProperty>& property) = 0;
    void startObservingProperties();
    bool is(const std::shared_ptr<TavProperty>& property, const QString& key) const;
    qint64 unitValue() const;
    void setUnits(qint64 unit);
    // Both fields show their lengths in the unit.
    void changeUnitOfFields(qint64 unit);

private:
    TLTextFieldWideBox* m_widthBox = nullptr;
    TLTextFieldWideBox* m_heightBox = nullptr;
    TLSizeInPiexelsBox* m_sizeInPixelsBox = nullptr;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
