#pragma once
// What tells the tool kinds apart where it is a constant: one row of answers per kind, as data. A
// kind is declared as
//
//   class TavBlurTool : public TavToolKind<TavBlurTool, TavFreehandTool> {
//   public:
//       static constexpr qint64 kType = 28;
//       static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "D", .toolpack = 5, ...};
//   };
//
// and answers every question its row holds from the row; a question the row leaves out is
// answered by the class it builds on (Base), so a kind that refines another (burn on dodge) lists
// only what differs; kinds that share answers without building on each other take them from one
// row (`kTavRetouchToolAnswers.with({...})`). A kind whose answer depends on its state overrides
// that answer itself.

#include "engine/tools/TavTool.h"

#include <optional>

struct TavToolAnswers {
    std::optional<qint64> type{};
    // Texts: null leaves the answer to the base, "" answers none.
    const char* shortcut = nullptr;
    const char* iconName = nullptr;
    const char* cursorName = nullptr;
    const char* controllerName = nullptr;
    const char* defaultBuiltinBrushGroupName = nullptr;
    std::optional<qint64> toolpack{};
    std::optional<int> interfaceType{};
    const char* drawableClass = nullptr;
    std::optional<int> drawableMode{};
    std::optional<int> requiredLayerMode{};
    std::optional<bool> needsBrush{};
    std::optional<bool> needsColor{};
    std::optional<bool> supportsFlow{};
    std::optional<bool> supportsBlending{};
    std::optional<bool> symmetryAllowed{};
    std::optional<bool> allowPredicting{};
    std::optional<bool> hardEdge{};
    std::optional<bool> separatedColor{};
    std::optional<bool> usesLongTap{};
    std::optional<bool> longTapEyedropper{};
    std::optional<bool> allowsAuxStamp{};
    std::optional<bool> allowsAuxStampWithoutEachStrokeEnabled{};
    std::optional<bool> forceSingleJitterCount{};
    std::optional<float> maxStampSize{};
    std::optional<bool> receiveBeginEventWithoutMoving{};
    std::optional<bool> snapToDynamicGuides{};
    std::optional<bool> worksWithPixelsLocked{};
    std::optional<bool> allowEventWhenInactive{};
    std::optional<bool> saveAllowedWhenActive{};

    // These answers with every one that `over` holds put in their place.
    constexpr TavToolAnswers with(const TavToolAnswers& over) const;
};

namespace tavtoolanswers {
template <auto... Answers>
constexpr TavToolAnswers overlaid(TavToolAnswers answers, const TavToolAnswers& over)
{
    ((over.*Answers ? void(answers.*Answers = over.*Answers) : void()), ...);
    return answers;
}
}  // namespace tavtoolanswers

constexpr TavToolAnswers TavToolAnswers::with(const TavToolAnswers& over) const
{
    using A = TavToolAnswers;
    return tavtoolanswers::overlaid<
        &A::type, &A::shortcut, &A::iconName, &A::cursorName, &A::controllerName, &A::defaultBuiltinBrushGroupName, &A::toolpack,
        &A::interfaceType, &A::drawableClass, &A::drawableMode, &A::requiredLayerMode, &A::needsBrush, &A::needsColor,
        &A::supportsFlow, &A::supportsBlending, &A::symmetryAllowed, &A::allowPredicting, &A::hardEdge, &A::separatedColor,
        &A::usesLongTap, &A::longTapEyedropper, &A::allowsAuxStamp, &A::allowsAuxStampWithoutEachStrokeEnabled,
        &A::forceSingleJitterCount, &A::maxStampSize, &A::receiveBeginEventWithoutMoving, &A::snapToDynamicGuides,
        &A::worksWithPixelsLocked, &A::allowEventWhenInactive, &A::saveAllowedWhenActive>(*this, over);
}

// What the retouch tools share (blur, sharpen, dodge, burn, sponge): they work on the pixels under
// a brush, with no colour of their own, and a long press picks a colour with the eyedropper.
inline constexpr TavToolAnswers kTavRetouchToolAnswers{.cursorName = "ToolSmudgeCursor", .interfaceType = 2, .needsBrush = true,
                                                       .needsColor = false, .usesLongTap = true, .longTapEyedropper = true,
                                                       .allowsAuxStamp = false};

template <class Kind, class Base>
class TavToolKind : public Base {
public:
#define TAV_TOOL_ANSWER(Type, name)                                            \
    Type name() const override                                                 \
    {                                                                          \
        if constexpr (Kind::kAnswers.name.has_value()) return *Kind::kAnswers.name; \
        else return Base::name();                                              \
    }
#define TAV_TOOL_TEXT_ANSWER(name)                                             \
    QString name() const override                                              \
    {                                                                          \
        if constexpr (Kind::kAnswers.name != nullptr) return text(Kind::kAnswers.name); \
        else return Base::name();                                              \
    }
    TAV_TOOL_ANSWER(qint64, type)
    TAV_TOOL_TEXT_ANSWER(shortcut)
    TAV_TOOL_TEXT_ANSWER(iconName)
    TAV_TOOL_TEXT_ANSWER(cursorName)
    TAV_TOOL_TEXT_ANSWER(controllerName)
    TAV_TOOL_TEXT_ANSWER(defaultBuiltinBrushGroupName)
    TAV_TOOL_ANSWER(qint64, toolpack)
    TAV_TOOL_ANSWER(int, interfaceType)
    TAV_TOOL_TEXT_ANSWER(drawableClass)
    TAV_TOOL_ANSWER(int, drawableMode)
    TAV_TOOL_ANSWER(int, requiredLayerMode)
    TAV_TOOL_ANSWER(bool, needsBrush)
    TAV_TOOL_ANSWER(bool, needsColor)
    TAV_TOOL_ANSWER(bool, supportsFlow)
    TAV_TOOL_ANSWER(bool, supportsBlending)
    TAV_TOOL_ANSWER(bool, symmetryAllowed)
    TAV_TOOL_ANSWER(bool, allowPredicting)
    TAV_TOOL_ANSWER(bool, hardEdge)
    TAV_TOOL_ANSWER(bool, separatedColor)
    TAV_TOOL_ANSWER(bool, usesLongTap)
    TAV_TOOL_ANSWER(bool, longTapEyedropper)
    TAV_TOOL_ANSWER(bool, allowsAuxStamp)
    TAV_TOOL_ANSWER(bool, allowsAuxStampWithoutEachStrokeEnabled)
    TAV_TOOL_ANSWER(bool, forceSingleJitterCount)
    TAV_TOOL_ANSWER(float, maxStampSize)
    TAV_TOOL_ANSWER(bool, receiveBeginEventWithoutMoving)
    TAV_TOOL_ANSWER(bool, snapToDynamicGuides)
    TAV_TOOL_ANSWER(bool, worksWithPixelsLocked)
    TAV_TOOL_ANSWER(bool, allowEventWhenInactive)
    TAV_TOOL_ANSWER(bool, saveAllowedWhenActive)
#undef TAV_TOOL_ANSWER
#undef TAV_TOOL_TEXT_ANSWER

protected:
    TavToolKind() = default;

private:
    static QString text(const char* value) { return *value ? QString::fromUtf8(value) : QString(); }
};
