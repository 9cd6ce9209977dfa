/*
 * Forwards each call to the page's Module.velmoraClips; while the page has none, the size is 0,
 * keepAll does nothing and progress is -1.
 */
#include "platform/backend/web/web_clip_keeper.h"

#include <emscripten.h>

namespace stage::web {

// clang-format off
double WebClipKeeper::totalBytes() const {
    return EM_ASM_DOUBLE({ return Module.velmoraClips ? Module.velmoraClips.bytes() : 0; });
}

void WebClipKeeper::keepAll() {
    EM_ASM({ if (Module.velmoraClips) Module.velmoraClips.keepAll(); });
}

float WebClipKeeper::progress() const {
    return float(EM_ASM_DOUBLE({ return Module.velmoraClips ? Module.velmoraClips.progress() : -1; }));
}
// clang-format on

}  // namespace stage::web
