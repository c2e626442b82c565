#!/usr/bin/env python3
"""The window benchmark's table from its timing lines (TT_TIMING_LOG): each
program's figures and the ratios game / peer, pair by pair, as min / median."""
import os
import statistics

runs = {}
for line in open(os.environ["TT_TIMING_LOG"]):
    name, *kv = line.split()
    runs.setdefault(name, []).append({k: float(v) for k, v in (p.split("=") for p in kv)})


def per_frame_ms(r):
    # CPU after the first present over the 60 Hz frames of the rest of the run.
    frames = (r["run_s"] - r["first_present_ms"] / 1000) * 60
    return 1000 * (r["cpu_s"] - r["cpu_first_s"]) / max(1, frames)


def idle_ms(r):
    return 1000 * (r["cpu_s"] - r["cpu_first_s"])


def rest_ms_per_s(r):
    # CPU per second from the mark (TT_CPU_MARK_S) to the end.
    return 1000 * (r["cpu_s"] - r["cpu_mark_s"]) / (r["run_s"] - r["mark_s"])


def every_ms_per_s(r):
    # CPU per second after the first present.
    return idle_ms(r) / (r["run_s"] - r["first_present_ms"] / 1000)


def mib(r):
    return r["maxrss_kb"] / 1024


def first(r):
    return r["first_present_ms"]


def latency(r):
    return r["latency_ms"]


def cell(values):
    return "%.3g / %.3g" % (min(values), statistics.median(values)) if values else "—"


def ratio(a, b, f, g=None):
    g = g or f
    if a not in runs or b not in runs:
        return "—"
    return cell([f(x) / g(y) for x, y in zip(runs[a], runs[b]) if g(y) > 0])


def value(a, f):
    return cell([f(x) for x in runs.get(a, [])])


print("| figure (min / median of %d paired runs; clicks: of %d) | game | bare SDL2 | LÖVE | game / bare | game / LÖVE |" %
      (max(len(v) for k, v in runs.items() if not k.startswith("click_")),
       max([len(v) for k, v in runs.items() if k.startswith("click_")] or [0])))
print("|---|---:|---:|---:|---:|---:|")
for r in ("software", "opengl"):
    rows = [
        ("CPU per frame while the tomato types (ms), %s" % r, "game_type_", "bare_type_", "love_type_", per_frame_ms),
        ("idle CPU after the first frame, %s; peers draw every frame (ms)" % r, "game_idle_", "bare_every_",
         "love_every_", idle_ms),
        ("start to first presented frame (ms), %s" % r, "game_type_", "bare_type_", "love_type_", first),
        ("peak memory (MiB), %s" % r, "game_type_", "bare_type_", "love_type_", mib),
        ("click to first changed pixel (ms), %s" % r, "click_game_", "click_bare_", "click_love_", latency),
    ]
    rows[2:2] = [
        ("idle CPU after the first frame, %s, muted; peers draw every frame (ms)" % r, "game_idle_mute_",
         "bare_every_", "love_every_", idle_ms),
        ("CPU per second on a dealt table at rest, %s; peers draw every frame (ms)" % r, "game_rest_",
         "bare_every_", "love_every_", (rest_ms_per_s, every_ms_per_s)),
        ("CPU per second on a dealt table at rest, %s, muted; peers draw every frame (ms)" % r, "game_rest_mute_",
         "bare_every_", "love_every_", (rest_ms_per_s, every_ms_per_s)),
    ]
    for title, g, b, l, f in rows:
        fg, fp = f if isinstance(f, tuple) else (f, f)
        print("| %s | %s | %s | %s | %s | %s |" % (title, value(g + r, fg), value(b + r, fp), value(l + r, fp),
                                                   ratio(g + r, b + r, fg, fp), ratio(g + r, l + r, fg, fp)))
for name in sorted(runs):
    if name.startswith("click_"):
        continue
    print("%s: frames drawn %s" % (name, " ".join("%d" % x["frames"] for x in runs[name])))
