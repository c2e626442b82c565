// The page's answer to the shared layout's breaker seam: our own
// implementation of the Unicode rules (LineBreak.h), which needs no language.
#include "engine/platform/common/TextBreaks.h"

#include "engine/platform/web/unibreak/LineBreak.h"

namespace eng {

TextBreaks FindTextBreaks(std::u32string_view s, const char*) {
    return {unibreak::LineBreaksBefore(s), unibreak::ClusterStarts(s)};
}

}  // namespace eng
