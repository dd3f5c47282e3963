#pragma once
// The guide layout sheet: columns, rows and margins laid out as guides while the sheet is open.
// Every change of a document value rebuilds the layout guides in the document's guides model,
// first taking the existing guides out when "clearGuidelines" is on (and putting them back when
// it goes off again). Done makes the edited values and the new guides one undo step "Guidelines
// Settings"; Cancel puts the guides, the guides model's layout settings and the guides colour
// back as they were. The guides model keeps the layout settings for the next sheet.

#include "engine/features/TavDocumentSettingsFeature.h"
#include "engine/features/TavGuidelines.h"

#include <QList>

class TavObserver;
class TavNotification;
class TavPropertyObject;

class TavGuidelinesFeature : public TavDocumentSettingsFeature {
public:
    static inline const QString kClassName = QStringLiteral("TavGuidelinesFeature");
    static inline const QString kDragFromRulersKey = QStringLiteral("dragFromRulers");
    static inline const QString kNewLayoutKey = QStringLiteral("newLayout");
    static inline const QString kManagerTypeKey = QStringLiteral("guidelineManagerType");
    static inline const QString kNumberOfColumnsKey = QStringLiteral("numberOfColumns");
    static inline const QString kColumnGutterWidthKey = QStringLiteral("columnGutterWidth");
    static inline const QString kNumberOfRowsKey = QStringLiteral("numberOfRows");
    static inline const QString kRowGutterHeightKey = QStringLiteral("rowGutterHeight");
    static inline const QString kTopMarginKey = QStringLiteral("topMargin");
    static inline const QString kLeftMarginKey = QStringLiteral("leftMargin");
    static inline const QString kBottomMarginKey = QStringLiteral("bottomMargin");
    static inline const QString kRightMarginKey = QStringLiteral("rightMargin");
    static inline const QString kClearGuidelinesKey = QStringLiteral("clearGuidelines");
    // The layout kinds of "guidelineManagerType".
    enum ManagerType { kColumns = 1, kRows = 2, kMargins = 3 };

    static std::shared_ptr<TavGuidelinesFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    QString controllerName() const override { return QStringLiteral("TLGuidelinesController"); }
    QString featureName() const override;

    void process() override;
    void cancel() override;
    // The default guides colour, no layout and every count, gutter and margin 0.
    void reset() override;
    void cleanup() override;

    // The guides colour and the guides model's layout settings as at the start; the layout
    // guides taken away.
    void restoreInitialGuidelinesSettings();

    const QList<TavGuidelines::GuidelinePtr>& appliedLayoutGuidelines() const { return m_appliedLayoutGuidelines; }

private:
    TavGuidelinesFeature() = default;
    void buildProperties() override;
    std::shared_ptr<TavGuidelines> guidelines() const;
    void propertyValueChanged(const TavNotification& notification);
    void applyLayout();
    void putBackRemovedGuidelines();
    void deleteAppliedLayoutGuidelines();
    // Columns (vertical guides across the width) or rows (horizontal guides down the height).
    void addDivisions(const QString& countKey, const QString& gutterKey, double length, int direction);
    void addMargin(const QString& key, double location, int direction);

    std::shared_ptr<TavPropertyObject> m_restoreColor;
    TavGuidelines::EdgeInsets m_previousMarginGuidelines;
    TavSize m_previousGutterSize;
    double m_previousNumberOfVerticalGuidelines = 0;
    double m_previousNumberOfHorizontalGuidelines = 0;
    bool m_previousClearExistingGuidelines = false;
    QList<TavGuidelines::GuidelinePtr> m_appliedLayoutGuidelines;
    QList<TavGuidelines::GuidelinePtr> m_removedLayoutGuidelines;
    std::shared_ptr<TavObserver> m_propertyObserver;
    // Placing guides may show hidden guides, itself a change of a document value.
    bool m_applyingLayout = false;
};
