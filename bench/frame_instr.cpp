// Instructions of one headless play frame, counted by callgrind:
//   valgrind --tool=callgrind --toggle-collect=tt_measured_frames tt_frame_instr N [--draw]
// counts only the N frames of the play scene inside tt_measured_frames (the
// table idling with three foods dealt, as BM_PlayFrameNormal); divide by N.
// A headless run builds no draw list; with --draw each frame builds one, as
// a window's frame does. bench/frame_instr.sh does both.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/PlayRun.h"

extern "C" __attribute__((noinline)) void tt_measured_frames(eng::Headless& head, int n, bool draw) {
    for (int i = 0; i < n; ++i) {
        head.Frame();
        if (draw) (void)head.app().LastDrawList();
    }
}

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    const bool draw = argc > 2 && std::string(argv[2]) == "--draw";
    bench::PlayRun run(std::make_shared<eng::MemoryStore>());
    if (!bench::GM::Instance || !bench::GM::Instance->isCanDrag) {
        std::fprintf(stderr, "the first request never came\n");
        return 1;
    }
    // Settle first: the frames counted are the steady ones.
    run.head->Frames(60);
    tt_measured_frames(*run.head, n, draw);
    std::printf("frames=%d%s\n", n, draw ? " with draw lists" : "");
    return 0;
}
