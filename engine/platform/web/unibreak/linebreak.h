#pragma once
// The browser build's stand-in for libunibreak's header: the part of its
// interface the shared text layout uses, answered by our own implementation
// of the same rules on the same data (LineBreak.h). Only the wasm build puts
// this folder on its include path.
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned int utf32_t;

#define LINEBREAK_MUSTBREAK 0
#define LINEBREAK_ALLOWBREAK 1
#define LINEBREAK_NOBREAK 2

void init_linebreak(void);
// `lang` is taken as Chinese, the only language the game writes.
void set_linebreaks_utf32(const utf32_t* s, size_t len, const char* lang, char* brks);

#ifdef __cplusplus
}
#endif
