/*
 * Logs the button's readiness line; asking, hiding and clicking are inherited from ServiceButton.
 */
#include "game/host/MoreGameManager.h"

#include "engine/base/Log.h"

namespace game {

void MoreGameManager::Reset() { eng::Log::Write("更多精彩检测器已就绪"); }

}  // namespace game
