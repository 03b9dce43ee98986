#!/usr/bin/env python3
"""Writes a project file with N filled rows in both rating tables of the ZMK
pages, for timing brolk-cli on large tables:

    scripts/big-project.py OUT N [--random] [--table weir|chute]

The weir table serves ZMK-OV and ZMK-DV, the chute table ZMK-SM-OV and
ZMK-SM-DV; --table fills only the one named (the other keeps the example's
rows), so that a page's table alone is measured. The fields are those of bench/examples/ZMK-OV, with the widening
of the divergent basin (eps = 0.1, delta = 0.05) and the mustek (p = 3 m,
nu = 0.3) of the worked examples, so that every ZMK page sizes its whole
basin. Every weir row is "10 1.2 1.0 1.0" and every chute row
"10 1.5 0.5 8" (Q, hd, h, vp of the worked examples), or with --random rows
drawn from a fixed seed whose basin searches run deep.
"""
import pathlib
import random
import sys


def main(argv):
    args = argv[3:]
    rnd = "--random" in args
    if rnd:
        args.remove("--random")
    table = "both"
    if len(args) == 2 and args[0] == "--table" and args[1] in ("weir", "chute"):
        table = args[1]
        args = []
    if len(argv) < 3 or args:
        sys.exit(__doc__)
    out, n = pathlib.Path(argv[1]), int(argv[2])
    example = pathlib.Path(__file__).resolve().parent.parent / "bench/examples/ZMK-OV/project.txt"
    lines = example.read_bytes().split(b"\r\n")
    # The ZMK part of the file: its fields, then the two tables.
    zmk = lines.index("Zadání měrných křivek odpadního koryta a přelivu".encode("cp1250"))

    def value_line(key, after):
        return lines.index(key, after) + 1

    for key, text in ((b"epsilon=", b"0.1"), (b"delta=", b"0.05"), (b"p=", b"3"), (b"ny=", b"0.3")):
        lines[value_line(key, zmk)] = text
    weir_count = value_line(b"n=", zmk)
    chute_count = value_line(b"n=", weir_count)
    weir_header = next(i for i in range(zmk, len(lines)) if lines[i].startswith(b"Q    hd"))
    chute_header = next(i for i in range(weir_header + 1, len(lines))
                        if lines[i].startswith(b"Q    hd"))
    weir_old, chute_old = int(lines[weir_count]), int(lines[chute_count])

    rng = random.Random(12)
    weir_rows, chute_rows = [], []
    for _ in range(n):
        if rnd:
            weir_rows.append(b"%.2f  %.2f  %.2f  %.2f" % (
                rng.uniform(1, 40), rng.uniform(0.3, 4), rng.uniform(0.2, 2), rng.uniform(0.2, 3)))
            chute_rows.append(b"%.2f  %.2f  %.2f  %.2f" % (
                rng.uniform(1, 40), rng.uniform(0.3, 4), rng.uniform(0.1, 1.5),
                rng.uniform(2, 14)))
        else:
            weir_rows.append(b"10  1.2  1.0  1.0")
            chute_rows.append(b"10  1.5  0.5  8")
    if table == "chute":
        weir_rows = lines[weir_header + 1:weir_header + 1 + weir_old]
    if table == "weir":
        chute_rows = lines[chute_header + 1:chute_header + 1 + chute_old]
    lines[weir_count] = str(len(weir_rows)).encode()
    lines[chute_count] = str(len(chute_rows)).encode()
    out.write_bytes(b"\r\n".join(
        lines[:weir_header + 1] + weir_rows + lines[weir_header + 1 + weir_old:chute_header + 1]
        + chute_rows + lines[chute_header + 1 + chute_old:]))


if __name__ == "__main__":
    main(sys.argv)
