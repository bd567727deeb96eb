"""Start-up and response benchmark: the program against an Xlib floor.

Runs the floor and the program in turn, alternating, after a warm-up run of
each, and prints min, median and max of each measure, and each median as a
ratio to the floor's and as a difference.

With --before, an earlier build of the program takes its turn too (or more
than one, each given with --before), and with
--plain a plain Qt program of the same shape (plain_qt.cpp); each is
compared with the program run for run.

Usage: bench.py PROBE FLOOR PROGRAM [--runs N] [--before PROGRAM] [--plain PROGRAM]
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
            ("paint", "window mapped to painted", "ms"),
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
    result["paint"] = result["start"] - result["mapped"]
    result["hwm"] /= 1024.0
    result["uss"] /= 1024.0
    plugins = [line.split(" ", 1)[1] for line in lines[1:] if line.startswith("plugin ")]
    return result, plugins


def report_against(name, earlier, program):
    print()
    print("against %s, run for run (this build minus it):" % name)
    print("%-38s %-22s %-22s %10s" % ("measure", "it min/med/max", "this min/med/max", "median of differences"))
    for key, label, unit in MEASURES:
        b = [r[key] for r in earlier]
        p = [r[key] for r in program]
        fmt = "%.1f/%.1f/%.1f" if unit else "%.0f/%.0f/%.0f"
        paired = statistics.median(x - y for x, y in zip(p, b))
        print("%-38s %-22s %-22s %+10.2f" % (label + (" (%s)" % unit if unit else ""),
                                             fmt % (min(b), statistics.median(b), max(b)),
                                             fmt % (min(p), statistics.median(p), max(p)), paired))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("floor")
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--before", metavar="PROGRAM", action="append", default=[],
                        help="an earlier build of the program, run in turn with the floor and the program; "
                             "each run's difference from it is reported (may be given more than once)")
    parser.add_argument("--plain", metavar="PROGRAM",
                        help="a plain Qt program of the same shape, run in turn with the others in the same way")
    args = parser.parse_args()

    floor_env = dict(os.environ)
    program_env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")  # as with a screen reader running
    program_env.pop("QT_QPA_PLATFORM", None)

    # The program and what it is compared with, each run in turn.
    contenders = [("program", args.program)]
    for path in args.before:
        contenders.append(("the earlier build %s" % path, path))
    if args.plain:
        contenders.append(("the plain Qt program", args.plain))
    results = {name: [] for name, _ in contenders}

    run_once(args.probe, FLOOR_CLICK, args.floor, floor_env)  # warm-up: caches, fonts, the X server
    for _, path in contenders:
        run_once(args.probe, FERRIC, path, program_env)
    floor, plugins = [], []
    for i in range(args.runs):
        floor.append(run_once(args.probe, FLOOR_CLICK, args.floor, floor_env)[0])
        # The contenders take turns at going first, so that none always runs
        # just after the floor.
        shift = i % len(contenders)
        for name, path in contenders[shift:] + contenders[:shift]:
            result, found = run_once(args.probe, FERRIC, path, program_env)
            results[name].append(result)
            if name == "program":
                plugins = found
        result = results["program"][-1]
        print("run %d/%d: start %.1f ms (floor %.1f), click %.1f ms (floor %.1f)"
              % (i + 1, args.runs, result["start"], floor[-1]["start"], result["click"], floor[-1]["click"]),
              file=sys.stderr, flush=True)

    program = results["program"]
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
    for name, _ in contenders[1:]:
        report_against(name, results[name], program)


if __name__ == "__main__":
    main()
