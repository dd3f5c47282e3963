#pragma once
// Fragment shader sources that the binary carries as Qt resources: the shared ones under
// engine/gpu/shaders/, each filter's beside its operation under engine/filters/<family>/.

#include <QString>

class TavShaderResource {
public:
    // The text of the named file; throws TavException ("Missing shader") when the binary lacks it.
    static QString text(const char* fileName);
};
