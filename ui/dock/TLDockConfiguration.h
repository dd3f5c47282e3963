#pragma once
// The stored form of the main window's dock tree, the setting "dockConfiguration": an array of
// docks, each a dictionary {"class", "width", "height", "active", "array"} whose "array" holds the
// dock's children in docking order. The setting keeps the array as JSON text, which survives the
// settings file's own format unchanged.
//
// The setting can be edited by hand or written by another version, so a stored array is checked
// before anything is built from it: only registered dock classes, dictionaries in arrays, numeric
// sizes within the limits, a bounded depth, and a panels column whose first two children are
// tabbed groups (saving reads those two). Anything else reads as absent. Main thread only.

#include <QString>
#include <QVariantList>

#include <optional>

class TLDockConfiguration {
public:
    static inline const QString kSettingsKey = QStringLiteral("dockConfiguration");
    static constexpr int kMaxSize = 999999;
    // Root, column, group, panel: deeper trees are not written by the application.
    static constexpr int kMaxDepth = 8;

    // What the saved form takes from the live tree; the defaults are those of the default tree.
    struct Values {
        int panelsWidth = 252;
        int firstGroupHeight = 300;
        int secondGroupHeight = 200;
        int firstGroupActiveIndex = 0;
        int secondGroupActiveIndex = 0;
    };

    // Options bar, tool bar, canvas space and the panels column holding the "Colors" and "Brushes"
    // group and the "Layers" group, with the values filled in.
    static QVariantList configurationWithValues(const Values& values);
    static QVariantList defaultConfiguration() { return configurationWithValues(Values()); }

    // The stored array when it is present and sound; nothing otherwise.
    static std::optional<QVariantList> storedConfiguration();
    static void storeConfiguration(const QVariantList& configuration);
    // Sound: see the file comment.
    static bool isValid(const QVariantList& configuration);
};
