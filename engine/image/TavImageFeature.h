#pragma once
// A document feature (resize canvas, resize image, palette, colour profiles, the guides, grid and
// perspective-grid settings) as the document sees it while the feature session runs. The
// features live on a higher floor and register their classes here by name.

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class TavImage3;

class TavImageFeature {
public:
    virtual ~TavImageFeature() = default;

    // The registered class name; the helper actions act only on the feature they name.
    virtual QString featureClassName() const = 0;
    // The display name; kinds with a name of their own answer it whatever was set.
    virtual QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The feature window's class; none without a window.
    virtual QString controllerName() const { return {}; }
    // YES keeps the active tool while the feature runs (no feature tool).
    virtual bool keepTool() const { return false; }
    virtual void addHelpers() {}
    virtual void process() {}
    virtual void cancel() {}
    virtual void reset() = 0;
    virtual void cleanup() {}
    // The perspective-grid feature's own operations.
    virtual void resetAngle() {}
    virtual void updatePersHelpers() {}

    // A new feature of the class for the image; null for a class no floor registered.
    using Factory = std::function<std::shared_ptr<TavImageFeature>(const std::shared_ptr<TavImage3>& image)>;
    static bool registerFeatureClass(const QString& className, Factory factory)
    {
        registry().insert(className, std::move(factory));
        return true;
    }
    static std::shared_ptr<TavImageFeature> createWithClassImage(const QString& className, const std::shared_ptr<TavImage3>& image)
    {
        const auto found = registry().constFind(className);
        return found == registry().cend() ? nullptr : (*found)(image);
    }

private:
    static QHash<QString, Factory>& registry()
    {
        static QHash<QString, Factory> factories;
        return factories;
    }

    QString m_name;
};
