#pragma once
// A function that a lower floor calls and a higher floor provides: the higher floor installs it
// when its code is loaded (at static initialisation); until then a call answers the empty value.
// Constant-initialised, so that an installation from another file's static initialisation holds.

template <class Result, class... Arguments>
class TavHook {
public:
    using Function = Result (*)(Arguments...);

    constexpr TavHook() = default;
    void install(Function function) { m_function = function; }
    Result operator()(Arguments... arguments) const { return m_function ? m_function(arguments...) : Result(); }

private:
    Function m_function = nullptr;
};
