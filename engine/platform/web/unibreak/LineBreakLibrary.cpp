// libunibreak's entry points for the browser build (see linebreak.h here).
#include "engine/platform/web/unibreak/linebreak.h"

#include "engine/platform/web/unibreak/LineBreak.h"

extern "C" void init_linebreak(void) {}

extern "C" void set_linebreaks_utf32(const utf32_t* s, size_t len, const char*, char* brks) {
    eng::unibreak::SetLinebreaks(s, len, brks);
}
