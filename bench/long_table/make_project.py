#!/usr/bin/env python3
"""Writes a project of the ZMK pages with one table grown to N rows.

    make_project.py EXAMPLE_PROJECT N DIGITS BLOCK OUT

BLOCK 1 is the table of ZMK-OV and ZMK-DV, 2 that of ZMK-S+M-OV and
ZMK-S+M-DV; the other table keeps the example's rows (both grown would pass
the largest project file, 128 MB, with 15-digit cells).

The rows of the example's tables are repeated; with DIGITS = 15 every cell
is moved by a tiny relative amount and written with 15 significant digits
(what a table pasted from a spreadsheet looks like), with DIGITS = 0 the
example's cells are written as they are (the worked 4-digit rows).
"""
import sys

src, n, digits, grown, out = (sys.argv[1], int(sys.argv[2]), int(sys.argv[3]),
                              int(sys.argv[4]) - 1, sys.argv[5])
lines = open(src, 'rb').read().split(b'\r\n')
if lines and lines[-1] == b'':
    lines.pop()
# The two row counts follow the first "n=" of each block; the table header
# "Q    hd     hp    vp" comes before each block's rows.
counts = [i + 1 for i, l in enumerate(lines) if l == b'n=']
headers = [i for i, l in enumerate(lines) if l.split() == [b'Q', b'hd', b'hp', b'vp']]
assert len(counts) == 2 and len(headers) == 2, (counts, headers)
old = [int(lines[c]) for c in counts]
blocks = []
for k in range(2):
    first = headers[k] + 1
    blocks.append([l.split() for l in lines[first:first + old[k]]])


def cell(text, i, j):
    if digits == 0:
        return text.decode()
    v = float(text)
    v *= 1 + ((i * 7 + j * 13) % 997 + 1) * 1e-13
    return '%.*g' % (digits, v)


result = []
i = 0
while i < len(lines):
    l = lines[i]
    if i in counts and counts.index(i) == grown:
        result.append(str(n).encode())
        i += 1
        continue
    result.append(l)
    if i in headers:
        k = headers.index(i)
        rows = blocks[k]
        for r in range(n if k == grown else old[k]):
            row = rows[r % len(rows)]
            result.append('  '.join(cell(t, r, j) for j, t in enumerate(row)).encode())
        i += 1 + old[k]
        continue
    i += 1
open(out, 'wb').write(b'\r\n'.join(result) + b'\r\n')
