#include "game/host/MoreGameManager.h"

#include "engine/core/Log.h"

namespace game {

void MoreGameManager::Reset() { eng::Log::Write("更多精彩检测器已就绪"); }

}  // namespace game
