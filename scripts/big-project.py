#!/usr/bin/env python3
"""Writes a project file with N filled rows in the rating table of the ZMK
weir pages, for timing brolk-cli on a large table:

    scripts/big-project.py OUT N [--random]

The fields are those of bench/examples/ZMK-OV. Every row is "10 1.2 1.0 1.0"
(Q, hd, h, vp), or with --random a row drawn from a fixed seed whose basin
search runs deep.
"""
import pathlib
import random
import sys


def main(argv):
    if len(argv) < 3 or (len(argv) == 4 and argv[3] != "--random") or len(argv) > 4:
        sys.exit(__doc__)
    out, n, rnd = pathlib.Path(argv[1]), int(argv[2]), len(argv) == 4
    example = pathlib.Path(__file__).resolve().parent.parent / "bench/examples/ZMK-OV/project.txt"
    lines = example.read_bytes().split(b"\r\n")
    header = next(i for i, l in enumerate(lines) if l.startswith(b"Q    hd"))
    count = lines.index(b"n=") + 1  # row count of the weir pages' table
    n_old = int(lines[count])
    lines[count] = str(n).encode()
    rng = random.Random(12)
    rows = []
    for _ in range(n):
        if rnd:
            rows.append(b"%.2f  %.2f  %.2f  %.2f" % (rng.uniform(1, 40), rng.uniform(0.3, 4),
                                                     rng.uniform(0.2, 2), rng.uniform(0.2, 3)))
        else:
            rows.append(b"10  1.2  1.0  1.0")
    rest = lines[header + 1 + n_old:]
    out.write_bytes(b"\r\n".join(lines[:header + 1] + rows + rest))


if __name__ == "__main__":
    main(sys.argv)
