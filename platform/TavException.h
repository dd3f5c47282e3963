#pragma once
// A programming error: a named exception with a reason, such as
// "Unimplemented method" / "processCPU: in TavBlurOperation".

#include <stdexcept>
#include <string>

class TavException : public std::logic_error {
public:
    TavException(std::string name, const std::string& reason) : std::logic_error(reason), m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    const char* reason() const { return what(); }

private:
    std::string m_name;
};

// Thrown by an operation that a subclass must provide and did not.
class TavUnimplemented : public TavException {
public:
    explicit TavUnimplemented(const std::string& reason) : TavException("Unimplemented method", reason) {}
};
