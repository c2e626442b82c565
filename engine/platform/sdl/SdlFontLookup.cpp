#include "engine/platform/sdl/SdlFontLookup.h"

#include <cstdlib>

#include <fontconfig/fontconfig.h>

#include "engine/platform/common/FontSettings.h"
#include "engine/platform/common/FrontendError.h"

namespace eng {
namespace {

// A fontconfig match for `family` that really has Chinese characters
// (fontconfig falls back to any font rather than fail).
std::string MatchCjk(const char* family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        FcCharSet* chars = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 0x756A) &&
            FcCharSetHasChar(chars, 0x8304))
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}
}  // namespace

namespace {
// A CJK font through fontconfig: its first match among the families we know.
std::string SearchFontconfig() {
    for (const char* family : {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Noto Sans CJK SC", "sans-serif:lang=zh-cn"}) {
        const std::string file = MatchCjk(family);
        if (!file.empty()) return file;
    }
    throw FrontendError(
        "no font with Chinese characters found: fontconfig has none of \"WenQuanYi Micro Hei\", \"WenQuanYi Zen Hei\", "
        "\"Noto Sans CJK SC\" (install fonts-wqy-microhei, or give --font FILE or TT_FONT=FILE)");
}
}  // namespace

std::string FindFont(const std::string& explicitFile, KeyValueStore* settings, bool* fromMemory) {
    if (fromMemory) *fromMemory = false;
    std::string file = explicitFile, source = "--font";
    if (file.empty())
        if (const char* env = std::getenv("TT_FONT"); env && *env) file = env, source = "TT_FONT";
    if (!file.empty()) {
        if (const std::string why = FontSettings::WhyNotFont(file); !why.empty())
            throw FrontendError("font " + file + " (from " + source + ") cannot be used: " + why);
        return file;
    }
    // Asking fontconfig costs every start its configuration and caches; once is enough.
    return FontSettings::Choose(settings, SearchFontconfig, FontSettings::LooksLikeFont, fromMemory);
}

}  // namespace eng
