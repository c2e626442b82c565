/*
 * Logs the button's readiness line; its host traffic runs through ServiceButton.
 */
#include "game/host/PolicyManager.h"

#include "engine/base/Log.h"

namespace game {

void PolicyManager::Reset() { eng::Log::Write("隐私政策检测器已就绪"); }

}  // namespace game
