/*
 * Assembles a brush from a main tip, a second tip, a pattern, a colour and curves, and keeps the
 * values derived from them in step. Changes arrive by two routes: propertyChanged() for the
 * brush's own parameters, and an observer calling presetItemChanged() for the brush and its tips.
 * The second route links the tip sizes through a ratio, with a flag to keep the two directions
 * from chasing each other. Reading a dictionary fills the sub-objects first, then migrates and
 * completes the brush with the parameter tables silenced.
 */
#include "engine/brushes/TavBrushPresetItem.h"

#include "engine/brushes/TavActiveBrushTool.h"
#include "engine/brushes/TavBrushMigration.h"
#include "engine/brushes/TavBrushPropertyTable.h"
#include "engine/brushes/TavBrushQuickChanges.h"
#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavImageStamp.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavCurvePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"

#include <initializer_list>
#include <stdexcept>
#include <vector>

TAV_REGISTER_PRESET_ITEM_CLASS(TavBrushPresetItem, true)

namespace {
// One holder for all brushes of the process. It is null until setBigThumbnails() fills it, so each
// use tests it first.
std::shared_ptr<TavBrushPresetItem::BigThumbnails>& installedBigThumbnails()
{
    static std::shared_ptr<TavBrushPresetItem::BigThumbnails> thumbnails;
    return thumbnails;
}
}  // namespace

void TavBrushPresetItem::setBigThumbnails(std::shared_ptr<BigThumbnails> thumbnails) { installedBigThumbnails() = std::move(thumbnails); }

namespace {
// These strings are dictionary keys as well as the keys under which changes are reported, so
// changing one affects stored brushes and observers alike.
const QString kStampKey = QStringLiteral("stamp");
const QString kSecondStampKey = QStringLiteral("secondStamp");
const QString kPatternKey = QStringLiteral("pattern");
const QString kDynamicColorKey = QStringLiteral("dynamicColor");
const QString kImageItemKey = QStringLiteral("imageItem");

// These three repeat numbers of the option lists: "Tilt", "Texture" and "Strong". They have to
// change together with the lists.
constexpr int kTiltBit = 2;
constexpr int kTextureAuxMode = 2;
constexpr int kStrongPatternFiltering = 3;

// The tip itself names its size property, so the size is looked up without knowing the tip's
// class.
float tipSize(const TavStamp& tip) { return tip.properties()->floatForKey(tip.sizePropertyName()); }
}  // namespace

// Virtual calls in a destructor do not reach a subclass; the qualified name makes that plain. The
// observer may already be gone if cleanup() ran earlier, which its null test allows for.
TavBrushPresetItem::~TavBrushPresetItem() { TavBrushPresetItem::cleanup(); }

const QStringList& TavBrushPresetItem::objectSlotNames()
{
    static const QStringList names = [] {
        QStringList list{kPatternKey, kDynamicColorKey};
        // Takes the first 23 of the 35 curve names. With the pattern and the colour that makes 25
        // object names; the last 12 curves are not declared in the parameter set.
        list += TavBrushCurveSlots::names().mid(0, TavBrushCurveSlots::kParameterSetCount);
        return list;
    }();
    return names;
}

// ---- Creation --------------------------------------------------------------------------------

std::shared_ptr<TavBrushPresetItem> TavBrushPresetItem::createWithCircleStamp()
{
    return createWithStamp(create<TavCircleStamp>());
}

// The brush holds the given tip itself, not a copy. A null tip makes setStamp() throw. The table
// stays silent until the tip and the default objects are in place, so it announces no half-built
// brush.
std::shared_ptr<TavBrushPresetItem> TavBrushPresetItem::createWithStamp(std::shared_ptr<TavStamp> stamp)
{
    auto brush = create<TavBrushPresetItem>();
    TavProperties& set = *brush->properties();
    set.disableDelegateAndNotifications();
    brush->setStamp(stamp);
    brush->attachNecessaryObjects();
    set.enableDelegateAndNotifications();
    return brush;
}

std::shared_ptr<TavBrushPresetItem> TavBrushPresetItem::createWithOSImage(const QImage& image)
{
    return createWithStamp(TavImageStamp::createWithOSImage(image));
}

void TavBrushPresetItem::commonInit()
{
    TavPresetItem::commonInit();
    // shared_from_this() needs an owner to exist already, so this cannot be called from the
    // constructor.
    m_presetItemDidChangeObserver = TavObserver::observeNotificationTargetSelector(
        TavPresetItemDidChange, std::static_pointer_cast<TavBrushPresetItem>(shared_from_this()), &TavBrushPresetItem::presetItemChanged);
}

void TavBrushPresetItem::buildProperties()
{
    TavPresetItem::buildProperties();
    auto& set = *properties();
    // Of all the objects, only the pattern is declared as allowed to be nil.
    for (const QString& name : objectSlotNames()) set.addObjectNamedNilAllowed(name, name == kPatternKey);
    TavBrushPropertyTable::addProperties(set);
    // The members remain the real storage, and the table reads and writes through these functions.
    // An object of another class casts to null, so setting one clears the member.
    registerObjectAccessors(
        kPatternKey, [this] { return std::static_pointer_cast<TavPropertyObject>(m_pattern); },
        [this](const std::shared_ptr<TavPropertyObject>& object) { setPattern(std::dynamic_pointer_cast<TavPatternPresetItem>(object)); });
    registerObjectAccessors(
        kDynamicColorKey, [this] { return std::static_pointer_cast<TavPropertyObject>(m_dynamicColor); },
        [this](const std::shared_ptr<TavPropertyObject>& object) { setDynamicColor(std::dynamic_pointer_cast<TavColorPresetItem>(object)); });
    registerCurveAccessors();
}

void TavBrushPresetItem::registerCurveAccessors()
{
    for (const QString& name : objectSlotNames()) {
        Curve slot;
        // The object names also include the pattern and the colour, which are no curve slots and
        // have their accessors already.
        if (!TavBrushCurveSlots::slotNamed(name, &slot)) continue;
        // The slot is captured by value, since the variable ends with each pass of the loop.
        registerObjectAccessors(
            name, [this, slot] { return std::static_pointer_cast<TavPropertyObject>(curve(slot)); },
            [this, slot](const std::shared_ptr<TavPropertyObject>& object) { setCurve(slot, std::dynamic_pointer_cast<TavCurvePresetItem>(object)); });
    }
}

void TavBrushPresetItem::cleanup()
{
    // The observer goes before the base class cleans up, so that presetItemChanged() is not called
    // on a brush being taken apart.
    if (m_presetItemDidChangeObserver) m_presetItemDidChangeObserver->cleanup();
    m_presetItemDidChangeObserver.reset();
    TavPresetItem::cleanup();
}

QString TavBrushPresetItem::description() const
{
    const QString tip = m_stamp ? m_stamp->description() : QString();
    return TavPresetItem::description() + tip;
}

// ---- Sub-objects -----------------------------------------------------------------------------

void TavBrushPresetItem::reportObjectChange(const QString& key)
{
    // The flag is set while default objects are attached or curves are read. setStamp() and
    // setPattern() call objectChanged() directly and are not held back by it.
    if (!m_disableObjectChanged) objectChanged(key);
}

void TavBrushPresetItem::setStamp(const std::shared_ptr<TavStamp>& stamp)
{
    if (!stamp) throw std::invalid_argument("a brush needs a main tip");
    // Compares the object, not its content: an equal but separate tip is still taken over and
    // reported.
    if (stamp == m_stamp) return;
    m_stamp = stamp;
    // A tip that served as a second tip in texture mode may still have its border switched off.
    m_stamp->setDontAddBorder(false);
    // The size limit is applied before the change is reported, so that whoever reacts to the
    // report sees the limited size.
    updateStampSizePropertyMaximumValue();
    objectChanged(kStampKey);
}

void TavBrushPresetItem::setSecondStamp(const std::shared_ptr<TavStamp>& stamp)
{
    if (stamp == m_secondStamp) return;
    // Null is accepted here, unlike for the main tip; the two updates below then do nothing.
    m_secondStamp = stamp;
    updateBorderNeeded();
    // A newly set second tip keeps its size and the ratio adapts: a tip of 10 beside a main tip of
    // 40 makes it 0.25.
    updateAuxSizeRatio();
    reportObjectChange(kSecondStampKey);
}

void TavBrushPresetItem::setPattern(const std::shared_ptr<TavPatternPresetItem>& pattern)
{
    m_pattern = pattern;
    objectChanged(kPatternKey);
}

void TavBrushPresetItem::setDynamicColor(const std::shared_ptr<TavColorPresetItem>& color)
{
    m_dynamicColor = color;
    reportObjectChange(kDynamicColorKey);
}

// Fills only what is missing and leaves existing objects alone. Empty curve slots may stay empty,
// except for size by tilt, which gets an inverted default curve instead of the identity response.
void TavBrushPresetItem::attachNecessaryObjects()
{
    m_disableObjectChanged = true;
    if (!m_dynamicColor) setDynamicColor(TavColorPresetItem::whiteColor());
    // This passes through setSecondStamp(), so the size ratio is recomputed from the default tip.
    if (!m_secondStamp) setSecondStamp(create<TavCircleStamp>());
    if (!curve(Curve::StylusSizeTiltCurve)) setCurve(Curve::StylusSizeTiltCurve, TavCurvePresetItem::defaultCurveInverted());
    m_disableObjectChanged = false;
}

// ---- Curves ----------------------------------------------------------------------------------

void TavBrushPresetItem::setCurve(Curve slot, const std::shared_ptr<TavCurvePresetItem>& curve)
{
    // An identity curve is stored as null, which means the same response. One marked as forced is
    // kept, so that a curve deliberately attached or read does not vanish.
    const bool keep = curve && (!curve->isIdentityCurve() || curve->forceNotNilCurve());
    m_curves.store(slot, keep ? curve : nullptr);
    reportObjectChange(TavBrushCurveSlots::nameOf(slot));
}

std::shared_ptr<TavCurvePresetItem> TavBrushPresetItem::curveNamed(const QString& slotName) const
{
    Curve slot;
    // Null can mean an unknown name as well as an empty slot; this method does not tell them
    // apart.
    return TavBrushCurveSlots::slotNamed(slotName, &slot) ? curve(slot) : nullptr;
}

void TavBrushPresetItem::setCurveNamed(const std::shared_ptr<TavCurvePresetItem>& curve, const QString& slotName)
{
    Curve slot;
    // An unknown name is ignored without a report.
    if (TavBrushCurveSlots::slotNamed(slotName, &slot)) setCurve(slot, curve);
}

void TavBrushPresetItem::forceAttachCurve(const QString& slotName)
{
    if (properties()->objectNamed(slotName)) return;
    auto curve = TavCurvePresetItem::defaultCurve();
    // The mark must be set before the curve is handed over: the table's accessor ends in
    // setCurve(), which would store null for an unmarked identity curve.
    curve->setForceNotNilCurve(true);
    properties()->setObjectWithName(curve, slotName);
}

// ---- Tip type mirror -------------------------------------------------------------------------

namespace {
void writeStampTypeWithoutNotifications(TavProperties& set, const std::shared_ptr<TavStamp>& tip)
{
    if (!tip) return;
    const bool wasBlocked = set.blockNotifications();
    set.disableNotifications();
    set.setIntegerForKey(qint32(tip->type()), TavBrushKeys::kStampType);
    // Notifications come back only if they were on before, so a block set by the caller outlasts
    // this write.
    if (!wasBlocked) set.enableNotifications();
}
}  // namespace

void TavBrushPresetItem::updateStampTypeProperty() { writeStampTypeWithoutNotifications(*properties(), m_stamp); }

// Writes the same parameter as updateStampTypeProperty(), so the parameter mirrors whichever tip
// was written last.
void TavBrushPresetItem::updateStampTypePropertyForSecondStamp() { writeStampTypeWithoutNotifications(*properties(), m_secondStamp); }

// Sets up no silence of its own; readDictionary() calls it while the tables are already silenced.
void TavBrushPresetItem::updateStampTypePropertyQuiet()
{
    if (m_stamp) properties()->setIntegerForKey(qint32(m_stamp->type()), TavBrushKeys::kStampType);
}

// ---- Derived values --------------------------------------------------------------------------

void TavBrushPresetItem::updateStampSizePropertyMaximumValue()
{
    if (m_stamp) m_stamp->updateSizePropertyMaximumValue(properties()->floatForKey(TavBrushKeys::kMaxSize));
    if (const auto tool = TavActiveBrushTool::activeTool()) tool->updateSizePropertyMaximumValueWithQuiet(false);
}

void TavBrushPresetItem::updateStampMagnificationMipmapScale()
{
    if (!m_stamp) return;
    const TavProperties& set = *properties();
    // The control is a set of bits, so tilt is tested by mask: 7 contains it, 5 does not. With an
    // effect of 1.5 the scale is 2.5; without tilt it is put back to 1.
    const bool tiltEnlarges = (set.integerForKey(TavBrushKeys::kDynamicsSizeControl) & kTiltBit) != 0;
    m_stamp->setMagnificationMipmapScale(tiltEnlarges ? set.floatForKey(TavBrushKeys::kDynamicsStylusTiltEffect) + 1 : 1);
}

void TavBrushPresetItem::updateBorderNeeded()
{
    // Only the texture mode leaves out the second tip's border; other modes switch it on again.
    if (m_secondStamp) m_secondStamp->setDontAddBorder(properties()->integerForKey(TavBrushKeys::kAuxMode) == kTextureAuxMode);
}

void TavBrushPresetItem::updateAuxSizeRatio()
{
    // While stampSizeChanged() resizes the second tip, the ratio is the given value. Recomputing
    // it then could replace it with one from a rounded or limited size.
    if (m_changingSecondStampSizeFromRatio || !m_stamp || !m_secondStamp) return;
    const float mainSize = tipSize(*m_stamp);
    // Prevents a division by zero; the previous ratio stays.
    if (mainSize <= 0) return;
    properties()->setFloatForKey(tipSize(*m_secondStamp) / mainSize, TavBrushKeys::kAuxSizeRatio);
}

// The opposite direction of updateAuxSizeRatio(): the ratio is fixed and the second tip follows.
// With a ratio of 0.25, a main tip grown to 80 makes the second one 20. A ratio of 0 or less
// leaves the second tip alone.
void TavBrushPresetItem::stampSizeChanged()
{
    const float ratio = properties()->floatForKey(TavBrushKeys::kAuxSizeRatio);
    if (ratio <= 0 || !m_secondStamp || !m_stamp) return;
    m_changingSecondStampSizeFromRatio = true;
    m_secondStamp->properties()->setFloatForKey(ratio * tipSize(*m_stamp), m_secondStamp->sizePropertyName());
    m_changingSecondStampSizeFromRatio = false;
}

std::shared_ptr<TavStorage2> TavBrushPresetItem::patternStorage()
{
    if (!m_pattern) return nullptr;
    const TavProperties& set = *properties();
    // Only strong filtering requests the storage at the pattern's scale; otherwise it is requested
    // at scale 1.
    const double scale = set.integerForKey(TavBrushKeys::kPatternFiltering) == kStrongPatternFiltering ? set.floatForKey(TavBrushKeys::kPatternScale) : 1;
    return m_pattern->storageForScaleMonoInvertPremultiply(scale, true, false, false);
}

// ---- Changes ---------------------------------------------------------------------------------

void TavBrushPresetItem::propertyChanged(const QString& key)
{
    if (key == TavBrushKeys::kMaxSize) {
        updateStampSizePropertyMaximumValue();
    } else if (key == TavBrushKeys::kMaxFlow) {
        if (const auto tool = TavActiveBrushTool::activeTool()) tool->updateFlowPropertyMaximumValueWithQuiet(false);
    } else if (key == TavBrushKeys::kAuxMode) {
        updateBorderNeeded();
    }
    // Runs for every key, because it depends on both the size control and the tilt effect;
    // recomputing it is simpler than naming each key.
    updateStampMagnificationMipmapScale();
    // The base class comes last, so it handles the change with the derived values already updated.
    TavPresetItem::propertyChanged(key);
}

void TavBrushPresetItem::presetItemChanged(const TavNotification& notification)
{
    const QVariantMap change = notification.objectDictionary();
    const auto item = change.value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    const QString key = change.value(QStringLiteral("key")).toString();
    // Without an item there is nothing to compare with the tips.
    if (!item) return;
    // Done before the tip sizes are linked, and for changes of this brush or its main tip only.
    saveQuickChangeIfNecessaryForPresetItemKey(item, key);
    const bool mainTip = m_stamp && item == m_stamp;
    const bool secondTip = m_secondStamp && item == m_secondStamp;
    // A new size or picture of the main tip, or a new main tip, resizes the second one. A change
    // on the second tip instead adjusts the ratio. Items that are neither tip nor this brush match
    // no branch.
    if ((mainTip && (key == m_stamp->sizePropertyName() || key == kImageItemKey)) || (item.get() == this && key == kStampKey))
        stampSizeChanged();
    else if (secondTip && (key == m_secondStamp->sizePropertyName() || key == kImageItemKey))
        updateAuxSizeRatio();
}

void TavBrushPresetItem::saveQuickChangeIfNecessaryForPresetItemKey(const std::shared_ptr<TavPresetItem>& item, const QString& key)
{
    const bool mainTip = m_stamp && item == m_stamp;
    // Changes of the second tip are not recorded as quick changes.
    if (item.get() != this && !mainTip) return;
    const auto library = TavBrushQuickChanges::library();
    if (!library) return;
    const auto self = std::static_pointer_cast<TavBrushPresetItem>(shared_from_this());
    // The size belongs to the tip and has its own call. Any other key is saved only if the library
    // lists it, whether it comes from the brush or the main tip.
    if (mainTip && key == m_stamp->sizePropertyName())
        library->saveQuickChangesSizeForBrush(self);
    else if (library->quickChangesParameterKeys().contains(key))
        library->saveQuickChangesParametersForBrushKey(self, key);
}

// ---- Pictures --------------------------------------------------------------------------------

TavBitmapImage TavBrushPresetItem::thumbnailWithSize(TavSize size) { return m_stamp ? m_stamp->thumbnailWithSize(size) : TavBitmapImage(); }

void TavBrushPresetItem::setThumbnailSize(TavSize size)
{
    TavPresetItem::setThumbnailSize(size);
    // The main tip supplies the thumbnail, so it needs the size too; the second tip is not told.
    if (m_stamp) m_stamp->setThumbnailSize(size);
}

TavBitmapImage TavBrushPresetItem::previewImage() { return m_stamp ? m_stamp->previewImage() : TavBitmapImage(); }

TavBitmapImage TavBrushPresetItem::bigThumbnailWithSize(TavSize size)
{
    const auto& thumbnails = installedBigThumbnails();
    // Without an installed provider the result is a default-constructed image.
    return thumbnails ? thumbnails->bigThumbnailForBrush(std::static_pointer_cast<TavBrushPresetItem>(shared_from_this()), size) : TavBitmapImage();
}

void TavBrushPresetItem::invalidateBigThumbnail()
{
    // The provider drops its picture first, then the base class does its own part.
    if (const auto& thumbnails = installedBigThumbnails()) thumbnails->invalidateThumbnailForBrush(*this);
    TavPresetItem::invalidateBigThumbnail();
}

// ---- Dictionary ------------------------------------------------------------------------------

QVariantMap TavBrushPresetItem::dictionaryValue()
{
    const TavProperties& set = *properties();
    QVariantMap dictionary;
    if (m_stamp) dictionary.insert(kStampKey, m_stamp->dictionaryValue());
    // A pattern that is switched off is not written, so it is absent when the dictionary is read
    // back.
    if (m_pattern && set.boolForKey(TavBrushKeys::kPatternEnabled)) dictionary.insert(kPatternKey, m_pattern->dictionaryValue());
    // A second tip of its own is kept while the dual brush is off too: reading would otherwise put
    // the default round tip in its place.
    if (m_secondStamp && (set.boolForKey(TavBrushKeys::kAuxStampEnabled) || !m_secondStamp->isEqual(*create<TavCircleStamp>())))
        dictionary.insert(kSecondStampKey, m_secondStamp->dictionaryValue());
    if (m_dynamicColor) dictionary.insert(kDynamicColorKey, m_dynamicColor->dictionaryValue());
    // Goes through all 35 slots, including those outside the parameter set. An empty slot writes
    // no key.
    for (int slot = 0; slot < TavBrushCurveSlots::kCount; ++slot)
        if (const auto& stored = m_curves.curve(Curve(slot))) dictionary.insert(TavBrushCurveSlots::nameOf(Curve(slot)), stored->dictionaryValue());
    // Inserting a map replaces entries with equal keys, so the base class's values win over those
    // above.
    dictionary.insert(TavPresetItem::dictionaryValue());
    return dictionary;
}

void TavBrushPresetItem::keepLoadWarning(LoadWarning code, const QString& message, const std::optional<TavError>& cause)
{
    // The first problem found is the one reported.
    if (m_loadWarning) return;
    TavError warning(TavError::kDomain, code, message);
    // The warning keeps its own copy of the cause, as the caller's one may not live as long.
    if (cause) warning.underlying = std::make_shared<const TavError>(*cause);
    m_loadWarning = warning;
}

// The order matters. Tips are read before the quiet block, which collects their tables and uses
// m_stamp without a test; readSubObjects() guarantees a main tip. Inside the block the old
// parameters are migrated before they are used, and the missing second tip is noticed before a
// default one fills its place.
void TavBrushPresetItem::readDictionary(const QVariantMap& dictionary)
{
    TavPresetItem::readDictionary(dictionary);
    readSubObjects(dictionary);
    readCurves(dictionary);
    withQuietTables([&] {
        TavProperties& set = *properties();
        TavBrushMigration::applyParameterSteps(set, dictionary);
        updateStampTypePropertyQuiet();
        // Uses the maximum from the migrated set. Setting it directly on the tip leaves the active
        // tool out of the reading.
        m_stamp->updateSizePropertyMaximumValue(set.floatForKey(TavBrushKeys::kMaxSize));
        if (!m_secondStamp && set.boolForKey(TavBrushKeys::kAuxStampEnabled)) {
            // Painting the dual brush with a stand-in tip would not be the stored brush.
            set.setBoolForKey(false, TavBrushKeys::kAuxStampEnabled);
            keepLoadWarning(kMissingSecondTip, QStringLiteral("The brush's second tip cannot be read; the dual brush is switched off."));
        }
        // Has to follow the test above: afterwards m_secondStamp is never null, and a lost tip
        // could not be told from a default one.
        attachNecessaryObjects();
        // The ratio follows the tips as they were read (a stored one may be missing or stale),
        // as it does whenever a second tip is set.
        updateAuxSizeRatio();
        TavBrushMigration::updateDynamicsQuietWithDict(set, dictionary);
        // The migrated size control may have brought tilt in: the magnified rendering must follow.
        updateStampMagnificationMipmapScale();
    });
}

void TavBrushPresetItem::readSubObjects(const QVariantMap& dictionary)
{
    // An absent entry gives null without a warning here; the callers decide whether a missing tip
    // is a problem.
    const auto readTip = [this](const QVariant& stored) -> std::shared_ptr<TavStamp> {
        if (!stored.isValid()) return nullptr;
        auto tip = TavStamp::stampWithDictionary(stored.toMap());
        if (const auto* image = dynamic_cast<const TavImageStamp*>(tip.get()); image && image->loadWarning())
            keepLoadWarning(kUnusableTipPicture, QStringLiteral("A tip's picture cannot be read; the default picture stands in."), image->loadWarning());
        return tip;
    };
    // The members are assigned directly, so reading does not report changes as the setters would.
    // The main tip is read first, so its problem takes precedence over one of the second tip.
    m_stamp = readTip(dictionary.value(kStampKey));
    if (!m_stamp) {
        // Every stroke, preview and thumbnail needs a main tip.
        m_stamp = create<TavCircleStamp>();
        keepLoadWarning(kMissingMainTip, QStringLiteral("The brush's tip cannot be read; the default round tip stands in."));
    }
    // Without the key the member keeps what it held before.
    if (dictionary.contains(kPatternKey))
        m_pattern = TavPresetItem::createWithDictionary<TavPatternPresetItem>(dictionary.value(kPatternKey).toMap());
    if (dictionary.contains(kDynamicColorKey))
        m_dynamicColor = TavPresetItem::createWithDictionary<TavColorPresetItem>(dictionary.value(kDynamicColorKey).toMap());
    m_secondStamp = readTip(dictionary.value(kSecondStampKey));
    updateBorderNeeded();
}

void TavBrushPresetItem::readCurves(const QVariantMap& dictionary)
{
    m_disableObjectChanged = true;
    // Covers all 35 slots; a slot whose name is absent is left as it is.
    for (int slot = 0; slot < TavBrushCurveSlots::kCount; ++slot) {
        const QString name = TavBrushCurveSlots::nameOf(Curve(slot));
        if (!dictionary.contains(name)) continue;
        auto stored = TavPresetItem::createWithDictionary<TavCurvePresetItem>(dictionary.value(name).toMap());
        // A stored curve is what the user chose, an identity response included: it keeps its slot.
        if (stored) stored->setForceNotNilCurve(true);
        // If no curve could be made from the entry, this stores null and empties the slot.
        setCurve(Curve(slot), stored);
    }
    m_disableObjectChanged = false;
}

// Gathers the tables before running the function, so the same ones are enabled again even if it
// replaces a tip; the shared pointers keep them alive. The function has to return normally,
// because enabling comes after the call.
void TavBrushPresetItem::withQuietTables(const std::function<void()>& fn)
{
    std::vector<std::shared_ptr<TavProperties>> tables{properties()};
    for (const TavPresetItem* owner : std::initializer_list<const TavPresetItem*>{m_stamp.get(), m_secondStamp.get(), m_pattern.get()})
        if (owner) tables.push_back(owner->properties());
    for (const auto& table : tables) table->disableDelegateAndNotifications();
    fn();
    for (const auto& table : tables) table->enableDelegateAndNotifications();
}

// ---- Copy, comparison, memory ----------------------------------------------------------------

std::shared_ptr<TavPresetItem> TavBrushPresetItem::copy() const
{
    // The sub-objects are then replaced by copies, so editing one brush does not alter the other.
    // Assigning the members directly skips the setters and their reports, and a null member stays
    // null.
    auto brush = std::static_pointer_cast<TavBrushPresetItem>(TavPresetItem::copy());
    const auto deepCopy = []<class T>(const std::shared_ptr<T>& item) { return item ? std::static_pointer_cast<T>(item->copy()) : nullptr; };
    brush->m_stamp = deepCopy(m_stamp);
    brush->m_secondStamp = deepCopy(m_secondStamp);
    brush->m_pattern = deepCopy(m_pattern);
    brush->m_dynamicColor = deepCopy(m_dynamicColor);
    brush->m_curves = m_curves.deepCopy();
    return brush;
}

bool TavBrushPresetItem::isEqual(const TavPresetItem& other) const
{
    // Needed for more than speed: a brush without a pattern would fail the comparison with itself
    // below.
    if (this == &other) return true;
    const auto* brush = dynamic_cast<const TavBrushPresetItem*>(&other);
    if (!brush) return false;
    // Each comparison is asked of this brush's object, so a missing one is never equal.
    const auto same = [](const auto& mine, const auto& theirs) { return mine && theirs && mine->isEqual(*theirs); };
    if (!properties()->isEqual(*brush->properties()) || !same(m_stamp, brush->m_stamp) || !same(m_secondStamp, brush->m_secondStamp) ||
        !same(m_pattern, brush->m_pattern))
        return false;
    // A null name on the other side matches any name, so the result can depend on the direction: a
    // named brush can equal an unnamed one, but not the reverse.
    const QString theirName = brush->name();
    return theirName.isNull() || theirName == name();
}

quint64 TavBrushPresetItem::sizeInBytes() const
{
    quint64 bytes = 0;
    if (m_stamp) bytes += m_stamp->sizeInBytes();
    if (m_secondStamp) bytes += m_secondStamp->sizeInBytes();
    // The pattern may exist without storage, so both are tested.
    if (m_pattern && m_pattern->storage()) bytes += m_pattern->storage()->sizeInBytes();
    return bytes;
}

// Unlike sizeInBytes(), this starts from the base class's estimate and asks the pattern itself
// rather than its storage. Curves and colour are not added here.
qint64 TavBrushPresetItem::estimatedMemoryConsumption() const
{
    qint64 bytes = TavPresetItem::estimatedMemoryConsumption();
    if (m_stamp) bytes += m_stamp->estimatedMemoryConsumption();
    if (m_secondStamp) bytes += m_secondStamp->estimatedMemoryConsumption();
    if (m_pattern) bytes += m_pattern->estimatedMemoryConsumption();
    return bytes;
}
