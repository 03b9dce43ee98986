#!/usr/bin/env python3
"""Writes a batch list for brolk-cli --batch: the four VMK example projects
with Q_max, sigma and n_d varied, one design per line.

    scripts/batch-list.py N EXAMPLES_DIR > list.txt
"""
import itertools
import sys

# Example project, page, and the fields of Q_max, sigma and n_d on that page.
EXAMPLES = [
    ("preliv-dv.txt", "VMK-DV", "Edit34", "Edit151", "Edit39"),
    ("preliv-ov.txt", "VMK-OV", "Edit13", "Edit138", "Edit17"),
    ("skluz-dv.txt", "VMK-S+M-DV", "Edit120", "Edit153", "Edit129"),
    ("skluz-ov.txt", "VMK-S+M-OV", "Edit90", "Edit152", "Edit97"),
]


def main():
    count = int(sys.argv[1])
    folder = sys.argv[2] if len(sys.argv) > 2 else "examples"
    q_values = [f"{2 + 0.25 * i:g}" for i in range(100)]        # 2 .. 26.75 m3/s
    sigma_values = [f"{1.0 + 0.01 * i:.2f}" for i in range(25)]  # 1.00 .. 1.24
    nd_values = [f"{0.02 + 0.001 * i:.3f}" for i in range(40)]   # 0.020 .. 0.059
    combos = itertools.product(nd_values, sigma_values, q_values)
    out = sys.stdout
    for i, (nd, sigma, q) in enumerate(itertools.islice(itertools.cycle(combos), count)):
        file, page, fq, fs, fn = EXAMPLES[i % 4]
        out.write(f'"{folder}/{file}" {page} --set {fq}={q} --set {fs}={sigma} --set {fn}={nd}\n')


if __name__ == "__main__":
    main()
