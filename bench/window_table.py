#!/usr/bin/env python3
"""The window benchmark's table from sdl_window.sh's lines (TT_TIMING_LOG):
each program's figure and the ratio game / peer, pair by pair (round by
round; click by click for the clicks), as median (min–max), in the form of
bench/README.md's "Desktop window" table, and the goal rows the window
measures."""
import os
import statistics
import sys

runs, clicks, load = {}, {}, []
for line in open(os.environ["TT_TIMING_LOG"]):
    name, *kv = line.split()
    fields = dict(p.split("=", 1) for p in kv)
    if name == "load":
        load.append(float(fields["loadavg"]))
    elif "latency_ms" in fields:
        clicks.setdefault(name, []).append(float(fields["latency_ms"]))
    else:
        runs.setdefault(name, []).append(
            {k: (float(v) if k not in ("renderer", "present") else v) for k, v in fields.items()})


def after_first(r):
    return r["cpu_s"] - r["cpu_first_s"]


def per_char_ms(r):
    # The peers count the characters they typed; the game draws one frame a
    # typed character (each drawn in the boxes that changed) after its first.
    chars = r["chars"] if "chars" in r else r["frames"] - 1
    return 1000 * after_first(r) / max(1, chars)


def per_s_ms(r):
    return 1000 * after_first(r) / (r["run_s"] - r["first_present_ms"] / 1000)


def ran_per_s_ms(r):
    # The kernel's run time of all the program's threads from from_s to to_s
    # (1.5 s on, or the mark on a dealt table): exact, where the programs
    # print whole milliseconds.
    return r["ran_ms"] / (r["to_s"] - r["from_s"])


def first(r):
    return r["first_present_ms"]


def mib(r):
    return r["maxrss_kb"] / 1024


def cell(values):
    if not values:
        return "—"
    return "%.3g (%.3g–%.3g)" % (statistics.median(values), min(values), max(values))


def values(name, f):
    return [f(x) for x in runs.get(name, [])] if f else clicks.get(name, [])


def ratios(a, fa, b, fb):
    return [x / y for x, y in zip(values(a, fa), values(b, fb)) if y > 0]


rounds = max([len(v) for v in runs.values()] or [0])
print("Rounds: %d (clicks: %d a program); load average during the run %s (median %.1f)." %
      (rounds, max([len(v) for v in clicks.values()] or [0]),
       "%.1f–%.1f" % (min(load), max(load)) if load else "not read", statistics.median(load) if load else 0))
paths = sorted({"%s → %s" % (x["renderer"], x["present"]) for v in runs.values() for x in v})
print("Present paths seen: %s." % ", ".join(paths))
print()
print("| figure | renderer | game | peer | peer is | game / peer |")
print("|---|---|---:|---:|---|---:|")
goals = []
for r in ("software", "opengl"):
    rows = [
        ("CPU per typed character (ms), muted", "game_type2_", per_char_ms, "rest_type_", per_char_ms,
         "resting, redraws its box", ("typing CPU per character vs the resting peer", 1.05)),
        ("CPU per typed character (ms), muted", "game_type_", per_char_ms, "every_type_", per_char_ms,
         "bare, 60 Hz, redraws all", None),
        ("CPU per second while typing (ms), muted", "game_type2_", ran_per_s_ms, "rest_type_", ran_per_s_ms,
         "resting, redraws its box", None),
        ("start screen with music, CPU per second (ms)", "game_idle_", ran_per_s_ms, "idle_", ran_per_s_ms,
         "idle loop, 1 s timer", ("idle start screen with music vs the idle loop", 1.5)),
        ("start screen muted, CPU per second (ms)", "game_idle_mute_", ran_per_s_ms, "idle_", ran_per_s_ms,
         "idle loop, 1 s timer", None),
        ("dealt table with music, CPU per second (ms)", "game_rest_", ran_per_s_ms, "idle_", ran_per_s_ms,
         "idle loop, 1 s timer", ("idle dealt table with music vs the idle loop", 1.5)),
        ("dealt table muted, CPU per second (ms)", "game_rest_mute_", ran_per_s_ms, "idle_", ran_per_s_ms,
         "idle loop, 1 s timer", None),
        ("start to first presented frame (ms)", "game_type_", first, "every_type_", first,
         "bare", ("start to first presented frame vs bare", 1.10)),
        ("peak memory (MiB), play scene muted", "game_type_", mib, "every_type_", mib,
         "bare", ("peak memory vs bare, play scene muted", 1.10)),
        ("peak memory (MiB), play scene with music", "game_rest_", mib, "every_type_", mib, "bare", None),
        ("click to first changed pixel (ms)", "click_game_", None, "click_every_", None,
         "bare, 60 Hz", None),
        ("click to first changed pixel (ms)", "click_game_", None, "click_now_", None,
         "draws at once", None),
    ]
    for title, a, fa, b, fb, peer, goal in rows:
        q = ratios(a + r, fa, b + r, fb)
        print("| %s | %s | %s | %s | %s | %s |" % (title, r, cell(values(a + r, fa)), cell(values(b + r, fb)), peer,
                                                  cell(q)))
        if goal and q:
            goals.append((goal[0], r, statistics.median(q), goal[1]))
print()
print("Frames drawn a run (median): " + ", ".join(
    "%s %g" % (name, statistics.median([x["frames"] for x in v])) for name, v in sorted(runs.items())))
print()
print("| goal | renderer | game / peer, median | goal | |")
print("|---|---|---:|---:|---|")
for name, r, q, limit in goals:
    print("| %s | %s | %.3g × | ≤ %.3g × | %s |" % (name, r, q, limit, "met" if q <= limit else "missed"))
if not runs:
    sys.exit("window_table.py: no runs in the log")
