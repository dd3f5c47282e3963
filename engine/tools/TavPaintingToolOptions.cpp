/*
 * Declares the options that painting tools share, as ranged properties in the set the caller
 * passes in, and then gives the returned property its tool tip, unit, step or list of choices.
 * Nothing is kept here: a tool reads its option back from its own set by key, so a key changed
 * here must change in its readers too.
 */
#include "engine/tools/TavPaintingToolOptions.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

namespace {

constexpr qint64 kPercentUnit = 5;
const QString kStrength = QStringLiteral("Strength");

}  // namespace

namespace paintingToolOptions {

void addStrength(TavProperties& properties, float minimum, float defaultValue, bool withSymbolLetter)
{
    const auto strength = properties.addRangedPropertyWithKey(QStringLiteral("strength"), kStrength, minimum, 1, defaultValue, 100);
    if (withSymbolLetter) strength->setSymbolLetter(QStringLiteral("T"));
    strength->setToolTipName(kStrength);
    // One step is a hundredth of the 0 to 1 range, so going from 0 to 1 takes 100 steps.
    strength->setIncrementStep(0.01f);
    strength->setUnitProcessor(TavUnitProcessor::createWithType(0));
    strength->setDefaultUnit(kPercentUnit);
    strength->setDisplayUnit(kPercentUnit);
}

void addChoice(TavProperties& properties, const QString& key, const QString& title, int maximum, int defaultValue,
               const std::shared_ptr<TavPresetContainer>& choices)
{
    // Choices count from 1, not 0: a list of four needs a maximum of 4. Nothing here compares the
    // maximum with the length of the list, so the caller must keep the two in step.
    const auto choice = properties.addRangedPropertyWithKey(key, title, 1, float(maximum), float(defaultValue), 1);
    choice->setToolTipName(title);
    choice->setDataObj(choices);
}

void addSample(TavProperties& properties)
{
    // The range is fixed at 1 to 4, so a change in the number of sample sources needs a new
    // maximum here.
    const auto sample = properties.addRangedPropertyWithKey(QStringLiteral("sample"), QStringLiteral("Sample"), 1, 4, 1, 1);
    sample->setDataObj(TavPresetManager::sharedInstance().sampleSourcesContainer());
}

void addSwitch(TavProperties& properties, const QString& key, const QString& title, bool defaultValue)
{
    // A switch is a number held to 0 or 1, which tools read with boolForKey.
    properties.addRangedPropertyWithKey(key, title, 0, 1, defaultValue ? 1 : 0, 1);
}

}  // namespace paintingToolOptions
