#!/usr/bin/env python3
"""CPU cost of starting a process: the median task-clock (perf stat) of many
runs of each command, interleaved so that the load of the machine falls on
all of them alike.

    bench/startup_cost.py [-n RUNS] [--before OLD_BROLK_CLI] BROLK_CLI [EXTRA_PROGRAM...]

Measures /bin/true, `brolk-cli --version`, one run of the VMK-DV example
(in a temporary folder: the run writes its report there) and any extra
program given (e.g. a hello-world C++ program linked the same way). With
--before, the same two commands of another build (an older one) are measured
in the same rounds, each against its own --version.
"""
import argparse
import os
import statistics
import subprocess
import tempfile


def task_clock_ms(cmd, cwd):
    r = subprocess.run(["perf", "stat", "-x,", "-e", "task-clock", "--"] + cmd, cwd=cwd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in r.stderr.splitlines():
        if "task-clock" in line:
            return float(line.split(",")[0])
    raise RuntimeError(r.stderr)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-n", type=int, default=101)
    ap.add_argument("--before", help="another brolk-cli measured beside")
    ap.add_argument("cli")
    ap.add_argument("extra", nargs="*")
    a = ap.parse_args()
    cli = os.path.abspath(a.cli)
    example = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples",
                           "preliv-dv.txt")
    cmds = {
        "/bin/true": ["/bin/true"],
        "brolk-cli --version": [cli, "--version"],
        "example run (VMK-DV)": [cli, "--project", os.path.abspath(example), "VMK-DV"],
    }
    if a.before:
        old = os.path.abspath(a.before)
        cmds["before: --version"] = [old, "--version"]
        cmds["before: example run"] = [old, "--project", os.path.abspath(example), "VMK-DV"]
    for e in a.extra:
        cmds[os.path.basename(e)] = [os.path.abspath(e)]
    times = {k: [] for k in cmds}
    with tempfile.TemporaryDirectory() as d:
        for _ in range(a.n):
            for k, c in cmds.items():
                times[k].append(task_clock_ms(c, d))
    base = statistics.median(times["/bin/true"])
    ver = statistics.median(times["brolk-cli --version"])
    print(f"{'command':28} {'median ms':>10} {'×true':>7} {'×--version':>11}  ({a.n} runs each, "
          f"load {os.getloadavg()[0]:.1f})")
    for k, v in times.items():
        m = statistics.median(v)
        own = statistics.median(times["before: --version"]) if k.startswith("before:") else ver
        print(f"{k:28} {m:10.3f} {m / base:7.2f} {m / own:11.2f}")


if __name__ == "__main__":
    main()
