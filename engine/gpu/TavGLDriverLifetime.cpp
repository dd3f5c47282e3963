/*
 * Goes through the loaded modules and pins those whose path contains "_dri.so".
 */
#include "engine/gpu/TavGLDriverLifetime.h"

#include "engine/gpu/TavGPUContext.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>

void TavGLDriverLifetime::keepDriversLoadedAtExit()
{
    TavGPUContext::setActiveShaderProgram(nullptr);
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD loads nothing new; the call only adds RTLD_NODELETE to a module already
            // present.
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
