/*
 * Reports a fault that stops the game in two places: on stderr, prefixed "Error!", and through the
 * page's Module.kvShowFault hook when the page defines one.
 */
#include "WebPage.h"

#include <cstdio>
#include <emscripten.h>

namespace kv::web {

void showFault(const char *message)
{
    std::fprintf(stderr, "Error! %s\n", message);
    std::fflush(stderr);
    EM_ASM(
        {
            if (Module.kvShowFault)
                Module.kvShowFault(UTF8ToString($0));
        },
        message);
}

} // namespace kv::web
