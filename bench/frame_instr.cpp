// Instructions of one headless play frame, counted by callgrind:
//   valgrind --tool=callgrind --toggle-collect=tt_measured_frames tt_frame_instr N [--draw] [--pictures K]
// counts only the N frames of the play scene inside tt_measured_frames (the
// table idling with three foods dealt, as BM_PlayFrameNormal); divide by N.
// A headless run builds no draw list; with --draw each frame builds one, as
// a window's frame does; --pictures K lays K more pictures on the canvas
// first, shown and at rest. bench/frame_instr.sh does these and counts a
// whole bot game's frames.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/PlayRun.h"
#include "engine/ui/Widgets.h"

extern "C" __attribute__((noinline)) void tt_measured_frames(eng::Headless& head, int n, bool draw) {
    for (int i = 0; i < n; ++i) {
        head.Frame();
        if (draw) (void)head.app().LastDrawList();
    }
}

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    bool draw = false;
    int pictures = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--draw") draw = true;
        else if (a == "--pictures" && i + 1 < argc) pictures = std::atoi(argv[++i]);
    }
    bench::PlayRun run(std::make_shared<eng::MemoryStore>());
    if (!bench::GM::Instance || !bench::GM::Instance->isCanDrag) {
        std::fprintf(stderr, "the first request never came\n");
        return 1;
    }
    eng::Object& canvas = run.head->At("Canvas");
    for (int i = 0; i < pictures; ++i) {
        auto picture = std::make_unique<eng::Object>("Resting");
        picture->rect.pos = {float(i % 100) * 10 - 500, float(i / 100) * 10 - 500};
        picture->rect.size = {8, 8};
        picture->Add<eng::Image>()->sprite = "dish";
        eng::Object::Attach(std::move(picture), &canvas);
    }
    // Settle first: the frames counted are the steady ones.
    run.head->Frames(60);
    tt_measured_frames(*run.head, n, draw);
    std::printf("frames=%d%s, %d more pictures\n", n, draw ? " with draw lists" : "", pictures);
    return 0;
}
