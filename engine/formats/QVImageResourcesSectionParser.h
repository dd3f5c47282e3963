#pragma once
// The image resources of a layered document, read from a stream over the section's own bytes:
// the resolution (1005), the embedded colour profile (1039), whether the composite has a
// transparency channel (1053) and which layers were selected (1069). Every other resource is
// skipped by its length; a resource that reaches beyond the section ends the reading, keeping
// what was read before it.

#include "engine/formats/QVGenericParser.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

class QVImageResourcesSectionParser : public QVGenericParser {
public:
    static constexpr uint16_t kResolutionInfo = 1005;
    static constexpr uint16_t kColorProfile = 1039;
    static constexpr uint16_t kAlphaIdentifiers = 1053;
    static constexpr uint16_t kLayerSelectionIdentifiers = 1069;

    using QVGenericParser::QVGenericParser;

    // The ids of resource 1069 (empty without it); the first call parses the whole section.
    const QList<uint32_t>& identifiersOfSelectedLayers();
    // The integer part of the horizontal resolution; 0 without resource 1005.
    int32_t resolutionOfImage() { return parsed().m_resolutionOfImage; }
    const QByteArray& colorProfileData() { return parsed().m_colorProfileData; }
    bool containsAlpha() { return parsed().m_containsAlpha; }

private:
    QVImageResourcesSectionParser& parsed();
    void searchForIdentifiersOfSelectedLayers();
    void skipResourceName();
    void skipUnusedResourceData();
    void parseResolution();
    void parseColorProfileData();
    void parseAlphaChannelIdentifiersLookingForZeroIdentifier();
    void parseIdentifiersOfSelectedLayers();

    std::optional<QList<uint32_t>> m_identifiersOfSelectedLayers;
    int32_t m_resolutionOfImage = 0;
    QByteArray m_colorProfileData;
    bool m_containsAlpha = false;
};
