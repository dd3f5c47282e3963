/*
 * Demangles a type's runtime name, falling back to the mangled one on failure.
 */
#include "platform/TavTypeName.h"

#include <cxxabi.h>

#include <cstdlib>

QString demangledTypeName(const std::type_info& type)
{
    const char* mangled = type.name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // The buffer was allocated with malloc; free accepts null.
    std::free(demangled);
    return name;
}
