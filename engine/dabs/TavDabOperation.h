#pragma once
// The shared base of the brush dab passes: the shader texts they are built from, with the dab
// libraries (blend tables, pattern, dual-brush texture) put in, and the CPU path of the common
// dabs.
//
// A pass whose composite has a CPU form (cpuStoredComposite()) draws a small
// dab of an RGBA tile on the CPU: the software rasteriser's cost per call (state, scene set-up,
// waking its threads) outweighs the pixels of such a dab, while the CPU's cost is per pixel, and
// only for the pixels the tip covers where the composite leaves the others as they are. The CPU
// draws into the tile's texture copy in RAM (TavStorage2::textureCopyInRAM()), so a run of dabs
// reads the tile back once and reaches the texture in one upload, before GL next uses it. The
// other dabs, and the switch sets the CPU form does not cover, run the program. A pass without a
// CPU form logs and throws if it is ever asked for one, so the caller sees the failure instead of
// a tile that silently kept its old pixels.

#include "engine/dabs/TavDabCoverage.h"
#include "engine/dabs/TavDabRow.h"
#include "engine/dabs/TavDabSwitches.h"
#include "engine/gpu/TavOperation2.h"

#include <QHash>

#include <optional>
#include <span>
#include <variant>
#include <vector>

class TavDabOperation : public TavOperation2 {
public:
    // A CPU composite of count rows of a dab (see cpuStoredComposite()).
    using StoredRowComposite = TavDabRow::BoundComposite;

    // The named shader file with "_DAB_TABLES_FUNCTIONS_", "_DAB_PATTERN_FUNCTIONS_" and
    // "_DAB_AUX_FUNCTIONS_" replaced by their libraries. The pattern library declares the tile
    // uniforms the dual-brush library uses, so a shader with the latter has the former first.
    static QString fragmentShader(const char* fileName);

    void process() override;
    void processCPU() override;
    void processGPU() override;

    // While deferring, the dabs the CPU draws that are large enough to share out over the cores
    // are kept, and drawn by drawKeptDabs() or before any other dab: a short run on the calling
    // thread, one dab after another, where each alone would be split over the cores, whose waking
    // costs more than a dab saves; a long run with the tiles' rows shared out over the cores,
    // each drawing its rows of every kept dab in the order they came, so each pixel gets the same
    // dabs in the same order as drawn one at a time. The caller draws the kept dabs before anything
    // else reads or writes those tiles.
    void setDefersCPUDabs(bool defers);
    void drawKeptDabs();
    // Forgets the kept dabs undrawn, as after a failure part of the way through a run of dabs.
    void dropKeptDabs();

protected:
    TavDabOperation() = default;
    // Builds the pass's program from the named shader (with the two-input vertex shader), compiled
    // once per set of switches the dabs it draws fix (fixSwitches()) and chosen again per dab.
    void setSwitchedProgram(const char* fileName);
    // Fixes the switches the current parameters decide for every pixel of the dab. The base fixes
    // those of the tip library.
    virtual void fixSwitches(TavDabSwitches& switches) const;
    // The tip library's switches and those of the main dab's coverage: emboss, dual brush,
    // pattern, brightness and contrast, per-dab blending.
    void fixMainDabSwitches(TavDabSwitches& switches) const;
    // Sends the named parameter as an int or float uniform of the same name, 0 when absent.
    void setIntUniformFromParameter(const QString& name);
    void setFloatUniformFromParameter(const QString& name);
    // A pattern laid once over a whole stroke, as the drawable sets it in named parameters
    // ("patternWidth", "patternHeight", "patternScale", "patternAngle", "patternBrightness",
    // "patternContrast", "patternOpacity", "patternInvert", "patternBlending", "patternEmboss",
    // "patternOffset"); a "patternWidth" of 0 lays none.
    void addStrokePatternUniforms();
    void setStrokePatternUniforms();
    // The composite of the current parameters on the CPU, or none where the switches select work
    // it does not do: rows of pixels stored in the output's format, each from its source into its
    // destination (the same row, or a separate input's) with the tip's coverage of each pixel
    // (TavDabRow::StoredRow). It holds the values it blends with, as a kept dab is drawn after
    // later ones have set theirs. The base has none.
    virtual StoredRowComposite cpuStoredComposite(const TavDabSwitches& switches) const;
    // Whether the CPU composite leaves a pixel the tip does not cover exactly as it was, so only
    // the covered part of each row need be composited. The base answers no.
    virtual bool cpuCompositeKeepsUncoveredPixels() const;

private:
    void useProgramForSwitches(const TavDabSwitches& switches);
    // The output pixels whose centres the dab's quad covers, clipped to the output.
    TavRect pixelBoxOfDab() const;
    // Draws the dab, whose pixel box is given, on the CPU; answers false, having changed nothing,
    // where the storages or the switches are not ones the CPU path handles.
    bool drawOnCPU(const TavRect& box);

    // A dab the CPU draws: its tip, its composite and its rows in the output's RAM copy.
    struct CPUDab {
        std::variant<TavDabCoverage::RoundTip, TavDabCoverage::ImageTip> tip;
        std::optional<float> hardEdgesThreshold;
        StoredRowComposite composite;
        int x = 0;
        TavDabRow::StoredBox box;
    };
    // Draws the dab's rows first, first + step, … (counted from its top) on the calling thread.
    static void drawCPUDabRows(const CPUDab& dab, int first, int step);
    // Draws the dabs in order, their rows shared out over that many workers.
    static void drawCPUDabs(std::span<const CPUDab> dabs, int workers);

    const char* m_switchedShaderFile = nullptr;
    QHash<uint64_t, std::shared_ptr<TavGPUProgram>> m_switchedPrograms;
    bool m_defersCPUDabs = false;
    std::vector<CPUDab> m_keptDabs;
};
