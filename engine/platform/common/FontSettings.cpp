/*
 * Picks the window's font file, trying the remembered one before a search, and judges a file by
 * its size and first four bytes. Choose leaves the verdict to the caller's `usable` and turns to
 * WhyNotFont only for the reason it logs.
 */
#include "engine/platform/common/FontSettings.h"

#include "engine/base/FileRead.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace eng {

std::string FontSettings::Choose(KeyValueStore* settings, const std::function<std::string()>& find,
                                 const std::function<bool(const std::string&)>& usable, bool* fromMemory) {
    if (fromMemory) *fromMemory = false;
    if (settings) {
        const std::string kept = settings->GetText(kFontKey);
        if (!kept.empty() && usable(kept)) {
            if (fromMemory) *fromMemory = true;
            return kept;
        }
        // Gone or not a font any more: not asked about again.
        if (!kept.empty()) {
            // `usable` may refuse a file that WhyNotFont accepts; the reason is then empty and
            // left out of the line.
            const std::string why = WhyNotFont(kept);
            // The file's name as kept, which may be of any length.
            Log::Write("font: the remembered " + JsonText::Cut(kept, 256) + " is not usable" + (why.empty() ? "" : " (" + why + ")") +
                       "; looking for another");
        }
        // Done before `find`, which may throw: the bad name is then forgotten all the same.
        if (settings->HasKey(kFontKey)) Forget(*settings);
    }
    const std::string found = find();
    if (settings) settings->SetText(kFontKey, found);
    return found;
}

// Choose reads empty text as nothing remembered.
void FontSettings::Forget(KeyValueStore& settings) { settings.SetText(kFontKey, ""); }

std::string FontSettings::WhyNotFont(const std::string& file) {
    const FileRead head = FileRead::Start(file, 4);
    if (head.found == FileRead::Found::Missing) return "missing";
    if (!head.Read()) return head.why;
    if (head.size > kMaxFontBytes) return "larger than " + std::to_string(kMaxFontBytes >> 20) + " MB";
    const std::string& t = head.text;
    // The length is passed because the first byte is a NUL, which would end a plain C string.
    if (t == std::string("\0\1\0\0", 4) || t == "OTTO" || t == "ttcf" || t == "true") return "";
    return "not a TrueType or OpenType font";
}

}  // namespace eng
