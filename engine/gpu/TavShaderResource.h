#pragma once
// Fragment shader sources that the binary carries as Qt resources under engine/gpu/shaders/.

#include <QString>

class TavShaderResource {
public:
    // The text of the named file; throws TavException ("Missing shader") when the binary lacks it.
    static QString text(const char* fileName);
};
