#!/usr/bin/python3
"""The build check of the sample font "Kestrova Tamil".

    check_sample_font.py --font KESTAMIL.TTF --source Lohit-Tamil.ttf
                         --table glyph_codes.tsv --chart docs/sample-font.md

Checks that the built font loads, maps exactly the charted codes to the
charted glyphs (drawn as in the source font), keeps every glyph inside its
cell, calls itself an ANSI font without the source's reserved name, that a
second build gives the same bytes, and that the chart in docs/ is the one the
table gives. Prints one line per failure; exit status 1 when any.
"""
import argparse
import filecmp
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_sample_font as builder  # noqa: E402

from fontTools.pens.boundsPen import BoundsPen  # noqa: E402
from fontTools.pens.recordingPen import DecomposingRecordingPen  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

failures = []


def fail(text):
    failures.append(text)


def outline(font, glyph):
    """The glyph's outline with its ink moved to start at x = 0, so a glyph
    the builder moved into its cell still compares equal to its source."""
    glyph_set = font.getGlyphSet()
    bounds = BoundsPen(glyph_set)
    glyph_set[glyph].draw(bounds)
    pen = DecomposingRecordingPen(glyph_set)
    glyph_set[glyph].draw(pen)
    x0 = bounds.bounds[0] if bounds.bounds else 0
    return [(op, tuple((x - x0, y) for x, y in points)) for op, points in pen.value]


def check_codes(font, source, rows):
    cmap = font["cmap"].getcmap(3, 1)
    if cmap is None or len(font["cmap"].tables) != 1:
        return fail("the font must have one cmap, Windows Unicode (3,1)")
    wanted = {ord(builder.ansi_character(code)): (code, glyph) for code, glyph, _ in rows}
    for char in sorted(set(cmap.cmap) - set(wanted)):
        fail(f"U+{char:04X} has a glyph but no charted code")
    for char, (code, glyph) in sorted(wanted.items()):
        if cmap.cmap.get(char) != glyph:
            fail(f"code {code}: glyph {cmap.cmap.get(char)}, charted {glyph}")
        elif outline(font, glyph) != outline(source, glyph):
            fail(f"code {code}: glyph {glyph} is not drawn as in the source font")


def check_cells(font, rows):
    glyf, hmtx = font["glyf"], font["hmtx"]
    widest = builder.MAX_ADVANCE_EM * font["head"].unitsPerEm
    for code, glyph, _ in rows:
        g = glyf[glyph]
        if g.numberOfContours and (g.xMin < 0 or g.xMax > hmtx[glyph][0]):
            fail(f"code {code}: glyph {glyph} reaches outside its cell")
        if hmtx[glyph][0] > widest:
            fail(f"code {code}: glyph {glyph} is wider than {builder.MAX_ADVANCE_EM} em")


def check_names(font):
    name = font["name"]
    if name.getDebugName(1) != builder.FAMILY:
        fail(f"family name {name.getDebugName(1)!r}, expected {builder.FAMILY!r}")
    for record in name.names:
        if record.nameID in (1, 3, 4, 6, 16, 17) and "lohit" in record.toUnicode().lower():
            fail(f"name {record.nameID} uses the reserved name Lohit")
    if font["OS/2"].ulCodePageRange1 != 1 or font["OS/2"].ulCodePageRange2 != 0:
        fail("the font must declare Windows-1252 (an ANSI font) and nothing else")
    if font["head"].created != builder.FIXED_TIMESTAMP:
        fail("the font carries a build date")


def check_rebuild(args):
    with tempfile.TemporaryDirectory() as folder:
        again = os.path.join(folder, "again.ttf")
        builder.build(args.source, args.table, again)
        if not filecmp.cmp(again, args.font, shallow=False):
            fail("a second build gives different bytes")
        chart = os.path.join(folder, "chart.md")
        builder.write_chart(args.table, chart)
        if not filecmp.cmp(chart, args.chart, shallow=False):
            fail(f"{args.chart} is not the chart of the table: run"
                 " build_sample_font.py --table ... --chart ...")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--font", "--source", "--table", "--chart"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    font = TTFont(args.font)
    font.ensureDecompiled()
    rows = builder.read_table(args.table)
    check_codes(font, TTFont(args.source), rows)
    check_cells(font, rows)
    check_names(font)
    check_rebuild(args)
    for text in failures:
        print(f"check_sample_font: {text}")
    if not failures:
        print(f"check_sample_font: {len(rows)} codes, each at its charted glyph; rebuild identical")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
