#pragma once
// The options the painting tools declare on top of the freehand tool's: a strength shown in per
// cent, a choice from one of the preset manager's option lists, and an on/off switch. Kept in one
// place so that every tool shows them alike.

#include <QString>

#include <memory>

class TavPresetContainer;
class TavProperties;

namespace paintingToolOptions {

// "strength" 0..1 (minimum given), stored and shown in per cent; the symbol letter "T" when asked.
void addStrength(TavProperties& properties, float minimum, float defaultValue, bool withSymbolLetter);
// A whole number chosen from the option list, with the title as tool tip.
void addChoice(TavProperties& properties, const QString& key, const QString& title, int maximum, int defaultValue,
               const std::shared_ptr<TavPresetContainer>& choices);
// "sample" from the sample sources list, "Current Layer" first.
void addSample(TavProperties& properties);
void addSwitch(TavProperties& properties, const QString& key, const QString& title, bool defaultValue);

}  // namespace paintingToolOptions
