/*
 * Carries one answer between starts through the settings store: KeepTried writes whether the
 * software renderer was taken, and TryAccelerated reads it back.
 */
#include "engine/platform/common/RendererSettings.h"

#include "engine/store/KeyValueStore.h"

namespace eng {

bool RendererSettings::TryAccelerated(const KeyValueStore* settings) {
    return !settings || settings->GetText(kKey) != "software";
}

void RendererSettings::KeepTried(KeyValueStore* settings, bool fellBack) {
    if (!settings) return;
    if (fellBack) settings->SetText(kKey, "software");
    else if (settings->HasKey(kKey)) settings->SetText(kKey, "");
}

}  // namespace eng
