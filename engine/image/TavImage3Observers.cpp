// TavImage3: how the document answers changes of its own properties and helper colours.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"

namespace {
// Connects the document to its property set and its helper colours. installChangeObservers
// registers the colour accessors, makes the image the delegate of its property set and subscribes
// to two notifications. A changed value is then handled by propertyChanged, which updates the
// guides, redraws and records undo. A changed object is handled by objectChanged, which posts a
// notification that presetItemChanged receives and compares with the colours of its own image.
const QString kPresetItemDidChange = QStringLiteral("TavPresetItemDidChange");
const QString kMirrorView = QStringLiteral("mirrorView");

bool isGridGeometryKey(const QString& key)
{
    return key == QLatin1String("gridSpacing") || key == QLatin1String("gridSubdivisions");
}
}  // namespace

void TavImage3::installChangeObservers()
{
    // shared_from_this needs an image that a shared_ptr already owns, so this cannot run from the
    // constructor.
    const auto self = shared_from_this();
    // The accessors hold the image weakly and so do not keep it alive. Once it is gone, getters
    // answer null and setters do nothing.
    const std::weak_ptr<TavImage3> weakSelf = self;
    const auto getterOf = [weakSelf](std::shared_ptr<TavPropertyObject> (TavImageHelpers::*get)()) {
        return [weakSelf, get]() -> std::shared_ptr<TavPropertyObject> {
            const auto image = weakSelf.lock();
            return image ? (image->helpers().*get)() : nullptr;
        };
    };
    // The colour slots answer through the colour accessors, whose setters report the change.
    for (const TavImageHelpers::HelperColorAccess& color : TavImageHelpers::helperColorAccessors()) {
        // The setter is copied out of the loop's element, because the lambda runs long after the
        // loop variable has ended.
        registerObjectAccessors(color.name, getterOf(color.get), [weakSelf, set = color.set](const std::shared_ptr<TavPropertyObject>& object) {
            if (const auto image = weakSelf.lock()) (image->helpers().*set)(object);
        });
    }
    // The slots' defaults, which resetting the property set copies into them.
    for (const auto& [name, get] : {std::pair{QStringLiteral("defaultPersColor"), &TavImageHelpers::defaultPersColor},
                                    std::pair{QStringLiteral("defaultGridColor1"), &TavImageHelpers::defaultGridColor1},
                                    std::pair{QStringLiteral("defaultGridColor2"), &TavImageHelpers::defaultGridColor2},
                                    std::pair{QStringLiteral("defaultGuidelinesColor"), &TavImageHelpers::defaultGuidelinesColor}})
        registerObjectGetter(name, getterOf(get));
    m_properties->setDelegate(std::static_pointer_cast<TavPropertiesDelegate>(self));
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(self, &TavImage3::presetItemChanged, kPresetItemDidChange);
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(self, &TavImage3::undoManagerDidFailChange,
                                                                          TavUndoManager::DidFailChangeNotification);
}

const QStringList& TavImage3::propertiesIgnoredUndoKeys()
{
    // Built on the first call and shared by all images. Keys are matched whole and with case: a
    // change of symmCount records no undo, while gridSpacing, which is not listed, does.
    static const QStringList keys{
        QStringLiteral("symmEnabled"),   QStringLiteral("symmVisible"),      QStringLiteral("symmEditable"),
        QStringLiteral("symmMultilineSymmetry"), QStringLiteral("symmCount"), QStringLiteral("symmP1X"),
        QStringLiteral("symmP1Y"),       QStringLiteral("symmP2X"),          QStringLiteral("symmP2Y"),
        QStringLiteral("persPointsCount"), QStringLiteral("persAngle"),      QStringLiteral("persShowHorizon"),
        QStringLiteral("persHorizonAssist"), QStringLiteral("persOpacity"),  QStringLiteral("persP1X"),
        QStringLiteral("persP1Y"),       QStringLiteral("persP2X"),          QStringLiteral("persP2Y"),
        QStringLiteral("persP3X"),       QStringLiteral("persP3Y"),          QStringLiteral("persP1Density"),
        QStringLiteral("persP2Density"), QStringLiteral("persP3Density"),    QStringLiteral("mirrorView"),
    };
    return keys;
}

void TavImage3::propertyChanged(const QString& key)
{
    if (key == kMirrorView) {
        TavCanvasRequests::mirror(m_properties->boolForKey(kMirrorView));
        if (m_helpers->guides()) {
            m_helpers->guides()->reconfigureGrid();
            m_helpers->guides()->invalidatePerspectivePoints();
        }
        // The mirrored view shows other tiles.
        if (const auto node = displayNode(); node && node->mipmapBuffer()) node->mipmapBuffer()->updateTilesVisibility();
    } else if (isGridGeometryKey(key) && m_helpers->guides() && !m_properties->applyingModalEditing()) {
        // While modal editing applies its values, the grid is not rebuilt for each one. A change
        // of gridSpacing outside it rebuilds the grid once, then falls through to the refresh and
        // the undo entry below.
        m_helpers->guides()->reconfigureGrid();
    }
    TavCanvasRequests::fullRefresh();
    if (!propertiesIgnoredUndoKeys().contains(key)) m_properties->addUndoWithKey(key);
}

void TavImage3::objectChanged(const QString& key)
{
    // Only the notification depends on this switch; the refresh at the end happens either way.
    if (m_properties->areNotificationsEnabled()) {
        const QVariantMap change{
            {QStringLiteral("change"), 1},
            {QStringLiteral("key"), key},
            {QStringLiteral("presetItem"), QVariant::fromValue(m_properties->objectNamed(key))},
            {QStringLiteral("properties"), QVariant::fromValue(m_properties)},
        };
        TavNotificationCenter::defaultCenter()->postNotification(TavNotification(kPresetItemDidChange, change));
    }
    TavCanvasRequests::fullRefresh();
}

// The subscription names no sender, so changes posted by other images arrive here too. The item is
// therefore looked up among this image's own colours, and one that matches neither group causes no
// redraw.
void TavImage3::presetItemChanged(const TavNotification& notification)
{
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPropertyObject>>();
    // A notification without the entry, or with a null object, yields a null pointer here and is
    // ignored.
    if (!item) return;
    // Only colours already made can have changed; asking the getters would make the missing ones.
    if (m_helpers->isPerspectiveColor(item)) {
        TavCanvasRequests::fullRefresh();
    } else if (m_helpers->isGridOrGuidesColor(item)) {
        // The grid settings sheet redraws once when it has applied all its values.
        if (!m_properties->applyingModalEditing()) TavCanvasRequests::fullRefresh();
    }
}

