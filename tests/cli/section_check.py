#!/usr/bin/env python3
"""Reads the sections brolk-cli --section writes back with ezdxf (a real DXF
reader) and an XML parser, and checks the layers, the entity counts and the
basin floor and end sill against the d and L_v of the same run.

Usage: section_check.py BROLK_CLI
"""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import ezdxf

LAYERS = {"KONSTRUKCE", "VODA", "KOTY", "TEXTY"}

VMK_OV = ["--set", "Edit9=2", "--set", "Edit13=10", "--set", "Edit23=4", "--set", "Edit1=5",
          "--set", "Edit15=0.002", "--set", "Edit16=1.5", "--set", "Edit17=0.03",
          "--set", "Edit18=0.035", "--set", "Edit19=6", "--set", "Edit21=1",
          "--set", "Edit7=0.95", "--set", "Edit58=6", "--set", "Edit25=6", "--set", "Edit4=1",
          "--set", "Edit3=2"]
ZMK_OV = ["--set", "Edit26=5", "--set", "Edit29=2", "--set", "Edit31=0.95",
          "--set", "StringGrid2:0:1=10", "--set", "StringGrid2:1:1=1.2",
          "--set", "StringGrid2:2:1=1.0", "--set", "StringGrid2:3:1=1.0",
          "--set", "StringGrid2:0:2=10", "--set", "StringGrid2:1:2=1.6",
          "--set", "StringGrid2:2:2=1.0", "--set", "StringGrid2:3:2=1.0"]
# A chute with its můstek: the jet and L_p.
ZMK_SM_OV = ["--set", "Edit170=5", "--set", "Edit166=3", "--set", "Edit169=0.3",
             "--set", "StringGrid9:0:1=10", "--set", "StringGrid9:1:1=1.5",
             "--set", "StringGrid9:2:1=0.5", "--set", "StringGrid9:3:1=8"]

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def close(a, b, tol=0.006):
    return abs(a - b) <= tol


def run(cli, args, page, target, cwd):
    p = subprocess.run([cli] + args + ["--json", "--section", target, page], cwd=cwd,
                       capture_output=True, text=True)
    check(p.returncode == 0, f"{page}: exit {p.returncode}: {p.stderr}")
    return json.loads(p.stdout)


def design(result):
    """d and L_v as the page shows them: the output fields of a VMK page, the
    row with the deepest basin of a ZMK table."""
    f = result["fields"]
    if result["page"].startswith("VMK"):
        return float(f["Edit20"]), float(f["Edit28"])
    cells = result["grid"]["cells"]
    head = [c.strip() for c in cells[0]]
    cd, cl = head.index("d/ [m]"), head.index("Lv/ [m]")
    best = None
    for row in cells[1:]:
        try:
            d = float(row[cd])
        except ValueError:
            continue
        if best is None or d >= best[0]:
            best = (d, float(row[cl]))
    return best


def main():
    cli = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        for page, args in (("VMK-OV", VMK_OV), ("ZMK-OV", ZMK_OV), ("ZMK-SM-OV", ZMK_SM_OV)):
            dxf = os.path.join(tmp, page + ".dxf")
            result = run(cli, args, page, dxf, tmp)
            d, lv = design(result)
            doc = ezdxf.readfile(dxf)
            check(doc.dxfversion == "AC1009", f"{page}: DXF version {doc.dxfversion}")
            audit = doc.audit()
            check(not audit.has_errors, f"{page}: DXF audit {[e.message for e in audit.errors]}")
            names = {layer.dxf.name for layer in doc.layers}
            check(LAYERS <= names, f"{page}: layers {names}")
            msp = doc.modelspace()
            by_layer = {n: len(msp.query(f'*[layer=="{n}"]')) for n in LAYERS}
            check(all(by_layer[n] > 0 for n in LAYERS), f"{page}: entities {by_layer}")
            check(len(msp.query("TEXT")) >= 5, f"{page}: texts")
            check(len(msp) == len(msp.query("LINE")) + len(msp.query("TEXT")),
                  f"{page}: only lines and texts")
            lines = [(e.dxf.start, e.dxf.end) for e in msp.query('LINE[layer=="KONSTRUKCE"]')]
            # The floor from the toe (x = 0) to L_v at −d, the sill up to the bed.
            # The page shows d to 0.01 m and L_v to 0.1 m: the drawing holds
            # the run's own values, within half a digit of what it shows.
            floor = [l for l in lines if close(l[0].y, -d) and close(l[1].y, -d)
                     and close(l[0].x, 0) and close(l[1].x, lv, 0.0501)]
            sill = [l for l in lines if close(l[0].x, lv, 0.0501) and close(l[1].x, lv, 0.0501)
                    and close(l[0].y, -d) and close(l[1].y, 0)]
            check(len(floor) == 1 and sill and floor[0][1].x == sill[0][0].x,
                  f"{page}: the sill stands at the end of the floor")
            check(len(floor) == 1, f"{page}: floor at -{d} to {lv} not found in {lines}")
            check(len(sill) == 1, f"{page}: sill at {lv} from -{d} not found")
            texts = [e.dxf.text for e in msp.query("TEXT")]
            check(any(t.startswith("d = ") for t in texts), f"{page}: d label {texts}")
            check(any(t.startswith("Lv = ") for t in texts), f"{page}: Lv label {texts}")
            if page == "ZMK-SM-OV":
                check(len(msp.query('LINE[layer=="VODA"]')) >= 16 + 8, f"{page}: jet")

            svg = os.path.join(tmp, page + ".svg")
            run(cli, args, page, svg, tmp)
            root = ET.parse(svg).getroot()
            ns = {"s": "http://www.w3.org/2000/svg"}
            groups = {g.get("id"): g for g in root.findall("s:g", ns)}
            check(set(groups) == LAYERS, f"{page}: SVG layers {set(groups)}")
            n_svg = sum(len(g.findall("s:line", ns)) for g in groups.values())
            check(n_svg == len(msp.query("LINE")), f"{page}: SVG lines {n_svg}")
            floor_svg = [l for l in groups["KONSTRUKCE"].findall("s:line", ns)
                         if close(float(l.get("y1")), d) and close(float(l.get("y2")), d)
                         and close(float(l.get("x2")), lv, 0.0501)]
            check(len(floor_svg) == 1, f"{page}: SVG floor")

        # Without a computed row nothing is written and the run says so.
        p = subprocess.run([cli, "--section", os.path.join(tmp, "x.dxf")] + ZMK_OV[:6]
                           + ["ZMK-OV"], cwd=tmp, capture_output=True, text=True)
        check(p.returncode == 1 and "Řez nelze uložit" in p.stderr, f"empty page: {p.stderr}")
        check(not os.path.exists(os.path.join(tmp, "x.dxf")), "empty page wrote a file")
        p = subprocess.run([cli, "--section", os.path.join(tmp, "x.pdf")] + ZMK_OV + ["ZMK-OV"],
                           cwd=tmp, capture_output=True, text=True)
        check(p.returncode == 1 and ".dxf nebo .svg" in p.stderr, f"wrong ending: {p.stderr}")

    for f in failures:
        print("FAIL:", f)
    print("section:", "ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
