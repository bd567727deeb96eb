"""Start-up and response benchmark: the program against an Xlib floor.

Runs the floor and the program in turn, alternating, after a warm-up run of
each, and prints min, median and max of each measure, and each median as a
ratio to the floor's and as a difference.

Usage: bench.py PROBE FLOOR PROGRAM [--runs N]
Run inside a desktop session (scripts/desktop-session); bench/run does it all.
"""

import argparse
import os
import statistics
import subprocess
import sys

# Where to click: the middle of Ferric in the program's client area (inside
# the picture's 2-pixel border), anywhere in the floor's.
FERRIC = ("510", "110")
FLOOR_CLICK = ("100", "100")
BOXES = "3"

MEASURES = [("mapped", "exec to window mapped", "ms"),
            ("start", "exec to window mapped and painted", "ms"),
            ("click", "click on Ferric to first box mapped", "ms"),
            ("return", "Return to next box mapped", "ms"),
            ("hwm", "peak resident memory (VmHWM)", "MiB"),
            ("uss", "own memory (USS, private pages)", "MiB"),
            ("libs", "shared libraries mapped", ""),
            ("plugins", "Qt plugins loaded", "")]


def run_once(probe, click, program, env):
    out = subprocess.run([probe, click[0], click[1], BOXES, program], capture_output=True, text=True,
                         env=env, timeout=60)
    lines = out.stdout.splitlines()
    if out.returncode != 0 or not lines:
        raise RuntimeError("probe failed on %s: %s %s" % (program, out.stdout, out.stderr))
    values = dict(item.split("=") for item in lines[0].split())
    result = {key: float(value) for key, value in values.items()}
    result["hwm"] /= 1024.0
    result["uss"] /= 1024.0
    plugins = [line.split(" ", 1)[1] for line in lines[1:] if line.startswith("plugin ")]
    return result, plugins


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("floor")
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--before", metavar="PROGRAM",
                        help="an earlier build of the program, run in turn with the floor and the program; "
                             "each run's difference from it is reported")
    args = parser.parse_args()

    floor_env = dict(os.environ)
    program_env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")  # as with a screen reader running
    program_env.pop("QT_QPA_PLATFORM", None)

    run_once(args.probe, FLOOR_CLICK, args.floor, floor_env)  # warm-up: caches, fonts, the X server
    run_once(args.probe, FERRIC, args.program, program_env)
    if args.before:
        run_once(args.probe, FERRIC, args.before, program_env)
    floor, program, before, plugins = [], [], [], []
    for i in range(args.runs):
        floor.append(run_once(args.probe, FLOOR_CLICK, args.floor, floor_env)[0])
        # The two builds take turns at going first, so that neither always
        # runs just after the floor.
        order = [("program", args.program), ("before", args.before)] if args.before else [("program", args.program)]
        if i % 2:
            order.reverse()
        for which, path in order:
            result, found = run_once(args.probe, FERRIC, path, program_env)
            (program if which == "program" else before).append(result)
            if which == "program":
                plugins = found
        result = program[-1]
        print("run %d/%d: start %.1f ms (floor %.1f), click %.1f ms (floor %.1f)"
              % (i + 1, args.runs, result["start"], floor[-1]["start"], result["click"], floor[-1]["click"]),
              file=sys.stderr, flush=True)

    print("%d runs each, alternating, after a warm-up run of each" % args.runs)
    print("%-38s %-22s %-22s %8s %10s" % ("measure", "floor min/med/max", "Ionvale min/med/max", "ratio",
                                          "difference"))
    for key, label, unit in MEASURES:
        f = [r[key] for r in floor]
        p = [r[key] for r in program]
        fmed, pmed = statistics.median(f), statistics.median(p)
        ratio = "%.2f" % (pmed / fmed) if fmed else "-"
        difference = "%+.1f %s" % (pmed - fmed, unit) if unit else "%+d" % (pmed - fmed)
        fmt = "%.1f/%.1f/%.1f" if unit else "%.0f/%.0f/%.0f"
        print("%-38s %-22s %-22s %8s %10s" % (label + (" (%s)" % unit if unit else ""),
                                              fmt % (min(f), fmed, max(f)), fmt % (min(p), pmed, max(p)),
                                              ratio, difference))
    print("plugins loaded by Ionvale: " + (", ".join(os.path.basename(p) for p in plugins) or "none"))
    if before:
        print()
        print("against the earlier build, run for run (this build minus the earlier one):")
        print("%-38s %-22s %-22s %10s" % ("measure", "earlier min/med/max", "this min/med/max", "median of differences"))
        for key, label, unit in MEASURES:
            b = [r[key] for r in before]
            p = [r[key] for r in program]
            fmt = "%.1f/%.1f/%.1f" if unit else "%.0f/%.0f/%.0f"
            paired = statistics.median(x - y for x, y in zip(p, b))
            print("%-38s %-22s %-22s %+10.2f" % (label + (" (%s)" % unit if unit else ""),
                                                 fmt % (min(b), statistics.median(b), max(b)),
                                                 fmt % (min(p), statistics.median(p), max(p)), paired))


if __name__ == "__main__":
    main()
