#pragma once
// The text style's three toggles: bold (0), italic (1) and underline (2). Bold and italic are no
// attributes of their own: turning one on or off writes the family's sibling typeface with or
// without that trait into the typeface slot, so each is enabled only when the family has faces
// both with and without the trait; underline writes 1 or 0 into its property and is always
// enabled. The toggles show the slot's typeface and the underline value, and follow reloads of
// the font catalogue.

#include "ui/controls/TLSegmentControl.h"

#include <memory>

class TavProperties;

class TLFontStyleSegmentControl : public TLSegmentControl {
public:
    enum Segment { kBold = 0, kItalic = 1, kUnderline = 2 };

    explicit TLFontStyleSegmentControl(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    // Binds the toggles to the underline property and the typeface slot of the set, then shows
    // what the set holds.
    void configureWithUnderlinePropertyNameTypefaceObjectNameProperties(const QString& underlinePropertyName, const QString& typefaceObjectName,
                                                                      const std::shared_ptr<TavProperties>& properties);
    // The family whose siblings bold and italic move between; a new one re-evaluates which
    // toggles are enabled (not which are on).
    void updateFromFontFamily(const QString& family);
    const QString& familyName() const { return m_familyName; }

    // The action of a press on a toggle.
    void segmentAction();
    void setBoldEnabled(bool enabled) { setEnabledForSegment(enabled, kBold); }
    void setItalicEnabled(bool enabled) { setEnabledForSegment(enabled, kItalic); }
    void setUnderlineEnabled(bool enabled) { setEnabledForSegment(enabled, kUnderline); }
    void disableAllSegments();
    void enableDisableCorrectSegments();
    void updateSelectedItems();
    void fontListChanged(const TavNotification& notification);

private:
    QString typeface() const;

    QString m_typefaceObjectName;
    QString m_underlinePropertyName;
    std::shared_ptr<TavProperties> m_properties;
    QString m_familyName;
};
