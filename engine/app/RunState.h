#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/TextCatalogue.h"
#include "engine/base/Clock.h"
#include "engine/base/Input.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RunPart.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/seq/Sequence.h"
#include "engine/ui/PointerRouter.h"

namespace eng {

// Everything one app run changes as it plays, in one place. The App makes a
// new one for each run: every part starts as its type's defaults say, and
// the facades game code calls (Clock, Input, Log, Random, Host,
// PointerRouter, Sequences, Resources, and the World under Object) work on
// this run's parts while it lives. A part added here is fresh in every run
// by construction; there is no list of resets to keep. The program's own
// parts (the game's statics) come with it the same way.
struct RunState {
    RunState(uint64_t seed, std::shared_ptr<HostActivity> host, std::string assetsDir,
             std::shared_ptr<void> programParts = nullptr);
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    // The host's message queue is the process's, not a run's (the host may
    // send from a thread of its own): a run begins with nothing queued.
    struct EmptyHostQueue {
        EmptyHostQueue() { HostMessages::Reset(); }
    };

    // The program's own parts (AppConfig::makeRunParts), first made and last dropped.
    std::shared_ptr<void> program;
    RunPart<ClockState>::Holder clock;
    RunPart<InputState>::Holder input;
    RunPart<LogLines>::Holder log;
    RunPart<RandomState>::Holder random;
    RunPart<ResourceRoot>::Holder resources;
    RunPart<TextCatalogueState>::Holder texts;
    RunPart<HostLink>::Holder host;
    EmptyHostQueue hostQueue;
    // Declared after the parts the objects use, so it goes first: components
    // destroyed with it still reach the clock, the log and the host.
    RunPart<EventState>::Holder events;
    RunPart<SequenceList>::Holder sequences;
    RunPart<World>::Holder world;
};

}  // namespace eng
