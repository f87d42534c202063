#!/usr/bin/python3
"""Builds "Kestrova Tamil", the sample 8-bit font, from Lohit Tamil.

The font is made the way legacy Tamil fonts were: every glyph a typist needs
(vowels, consonants, the consonant forms with pulli, i, ii, u and uu that are
glyphs of their own, the vowel signs typed as separate glyphs) sits at its own
byte code, Latin digits and punctuation stay at their ASCII codes, and the
font calls itself an ANSI (Windows-1252) font: its Unicode cmap maps the
Windows-1252 character of each byte to the glyph of that code. So a program
that draws the bytes with TextOutA, or the same text converted to Unicode
through the ANSI code page, shows the Tamil glyph.

    build_sample_font.py --source Lohit-Tamil.ttf --table glyph_codes.tsv --out KESTAMIL.TTF
    build_sample_font.py --table glyph_codes.tsv --chart docs/sample-font.md

The output is the same byte for byte at every build: the source font is
pinned by its SHA-256, every value that could change (dates, order) is fixed.
"""
import argparse
import hashlib
import sys

FAMILY = "Kestrova Tamil"
POSTSCRIPT_NAME = "KestrovaTamil-Regular"
VERSION_TEXT = "Version 1.000; built from Lohit Tamil 2.91.1"
# Debian 12's fonts-lohit-taml 2.91.3-2 ships this file.
SOURCE_SHA256 = "ee49672af6a8ccfe504bc07c860dcdbc29b317d0f132417b22c57d2dc5b76ad1"
# The source font's own date (2014-12-01 11:49:27 UTC), in seconds since 1904.
FIXED_TIMESTAMP = 3500279367
# Codes that Windows-1252 leaves undefined, and the no-break space and soft
# hyphen, which programs treat specially: no glyph is placed there.
SKIPPED_CODES = (0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xA0, 0xAD)
# Room kept between a glyph's ink and the edges of its cell, in font units.
SIDE_BEARING = 24
# The source draws at 1024 units to the em, and its widest letters (au, the
# forms of nna with u and uu) are up to 1.7 em wide: more than a cell of a
# character grid such as the editor's chooser holds. Counting 1400 units to
# the em draws every glyph, unchanged, at 1024/1400 of the source's size, the
# widest at 1.26 em. The source's hinting, written for 1024 units, is left out.
UNITS_PER_EM = 1400
# The widest glyph the font may have, in em (the build check holds to it).
MAX_ADVANCE_EM = 1.3


def read_table(path):
    """The code assignment: a list of (code, source glyph name, text)."""
    rows = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            code, glyph, text = line.rstrip("\n").split("\t")
            rows.append((int(code), glyph, text))
    codes = [row[0] for row in rows]
    if len(set(codes)) != len(codes):
        sys.exit(f"{path}: a code is assigned twice")
    for code in codes:
        if not 32 <= code <= 255 or code in SKIPPED_CODES:
            sys.exit(f"{path}: code {code} cannot hold a glyph")
    return rows


def ansi_character(code):
    """The Windows-1252 character of a byte code: what the ANSI code page
    makes of the byte, and so the character the cmap maps to its glyph."""
    return bytes([code]).decode("cp1252")


def check_source(path):
    with open(path, "rb") as source:
        digest = hashlib.sha256(source.read()).hexdigest()
    if digest != SOURCE_SHA256:
        sys.exit(f"{path}: not the pinned Lohit Tamil 2.91.1 (SHA-256 {digest});"
                 " scripts/install-deps.sh installs fonts-lohit-taml")


def keep_only(font, glyph_names):
    """Drops every glyph but the given ones (and what they are built of), and
    the OpenType layout tables: a legacy font shapes nothing."""
    from fontTools import subset
    options = subset.Options()
    options.glyph_names = True
    options.notdef_outline = False  # a code without a glyph shows nothing
    options.hinting = False
    options.layout_features = []
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=[".notdef"] + glyph_names)
    subsetter.subset(font)


def shift_glyph(glyf, name, dx):
    glyph = glyf[name]
    if glyph.isComposite():
        for component in glyph.components:
            component.x += dx
    else:
        glyph.coordinates.translate((dx, 0))
    glyph.recalcBounds(glyf)


def fit_into_cells(font, glyph_names):
    """Moves each charted glyph's ink inside its advance width: vowel signs
    and marks that hang over the previous letter in the source become
    spacing glyphs, so every glyph is whole in a cell of its own. A glyph
    used as a component of another is never moved (it would move the other)."""
    glyf, hmtx = font["glyf"], font["hmtx"]
    components = {c.glyphName for g in glyf.keys() if glyf[g].isComposite()
                  for c in glyf[g].components}
    for name in glyph_names:
        glyph = glyf[name]
        if glyph.numberOfContours == 0 or name in components:
            continue
        glyph.recalcBounds(glyf)
        advance, _ = hmtx[name]
        if glyph.xMin < SIDE_BEARING:
            dx = SIDE_BEARING - glyph.xMin
            shift_glyph(glyf, name, dx)
            advance += dx
        advance = max(advance, glyph.xMax + SIDE_BEARING)
        hmtx[name] = (advance, glyph.xMin)


def write_cmap(font, rows):
    from fontTools.ttLib.tables._c_m_a_p import cmap_format_4
    cmap = font["cmap"]
    subtable = cmap_format_4(4)
    subtable.platformID, subtable.platEncID, subtable.language = 3, 1, 0
    subtable.cmap = {ord(ansi_character(code)): glyph for code, glyph, _ in rows}
    cmap.tables = [subtable]


def write_names(font):
    name = font["name"]
    copyright_text = name.getDebugName(0) or ""
    licence, licence_url = name.getDebugName(13), name.getDebugName(14)
    name.names = []
    texts = {
        0: copyright_text + " 8-bit rearrangement: the Kestrova project.",
        1: FAMILY, 2: "Regular", 3: f"{FAMILY} 1.000", 4: FAMILY,
        5: VERSION_TEXT, 6: POSTSCRIPT_NAME,
        10: "A sample legacy-style 8-bit Tamil font for Kestrova, made from Lohit Tamil.",
        13: licence, 14: licence_url,
    }
    for name_id, text in texts.items():
        name.setName(text, name_id, 3, 1, 0x409)
        name.setName(text, name_id, 1, 0, 0)


def write_header_tables(font):
    os2 = font["OS/2"]
    os2.ulCodePageRange1, os2.ulCodePageRange2 = 1, 0  # Latin 1: an ANSI font
    os2.fsType = 0                                     # installable
    os2.achVendID = "KSTR"
    os2.recalcUnicodeRanges(font)
    head = font["head"]
    head.created = head.modified = FIXED_TIMESTAMP
    head.fontRevision = 1.0
    head.unitsPerEm = UNITS_PER_EM
    font["post"].formatType = 2.0


def build(source, table_path, out):
    from fontTools.ttLib import TTFont
    check_source(source)
    rows = read_table(table_path)
    glyph_names = [glyph for _, glyph, _ in rows]
    font = TTFont(source, recalcTimestamp=False)
    keep_only(font, glyph_names)
    fit_into_cells(font, glyph_names)
    write_cmap(font, rows)
    write_names(font)
    write_header_tables(font)
    font.save(out, reorderTables=True)


def chart_cell(text):
    return {"|": "\\|", "`": "&#96;", "*": "\\*", "_": "\\_", " ": "space",
            "\\": "\\\\", "<": "&lt;", ">": "&gt;", "#": "\\#"}.get(text, text)


def write_chart(table_path, out):
    """docs/sample-font.md: the code assignment as a 16-column grid and as a
    list, generated from the builder's own table."""
    rows = read_table(table_path)
    by_code = {code: (glyph, text) for code, glyph, text in rows}
    lines = [
        "<!-- Generated by tools/sample_font/build_sample_font.py --chart from",
        "     tools/sample_font/glyph_codes.tsv; the build check compares it. -->",
        "# The sample font \"Kestrova Tamil\": code chart", "",
        "`KESTAMIL.TTF` is a legacy-style 8-bit Tamil font that the build makes",
        "(tools/sample_font) from Lohit Tamil 2.91.1, Debian's `fonts-lohit-taml`, so",
        "that the default layout \"Tamil Phonetic\" shows what Kestrova is for. Tamil",
        "fits 8 bits well: 12 vowels, 18 consonants and 4 Grantha letters, whose forms",
        "with pulli, i, ii, u and uu are glyphs of their own (147 Tamil codes here).",
        "Lohit Tamil is small (31 KB package; Noto's Tamil comes in a 12 MB one), under",
        "the SIL Open Font License, drawn in TrueType outlines that GDI renders as they",
        "are, and it already holds every one of those forms as a whole glyph, so each",
        "code takes a source glyph unchanged (vowel signs that hang over the previous",
        "letter are moved into a cell of their own; 1400 units to the em make the",
        "widest glyph 1.26 em wide, so it fits a cell of a character grid). The font",
        "declares itself an ANSI font: its cmap maps the Windows-1252 character of each code, so programs",
        "that draw bytes (ANSI) and programs that draw the same text as Unicode show",
        "the same glyph. Licence: `KESTAMIL-OFL.TXT` beside it; name changed from",
        "the source's. The build check (`sample_font.check`) rebuilds it and compares",
        "bytes, codes, glyphs and this chart.", "",
        "Each cell is the Tamil text a byte code of the font shows (row = high hex digit,",
        "column = low hex digit). Codes 32-64, 91-96 and 123-126 keep their ASCII",
        "digits and punctuation; an empty cell holds no glyph.", "",
        "| | " + " | ".join(f"_{d:X}" for d in range(16)) + " |",
        "|---|" + "---|" * 16,
    ]
    for high in range(2, 16):
        cells = [chart_cell(by_code[c][1]) if c in by_code else ""
                 for c in range(high * 16, high * 16 + 16)]
        lines.append(f"| {high:X}_ | " + " | ".join(cells) + " |")
    lines += ["", "| code | text | Unicode | source glyph |", "|---|---|---|---|"]
    for code, glyph, text in rows:
        points = " ".join(f"U+{ord(ch):04X}" for ch in text)
        lines.append(f"| {code} (0x{code:02X}) | {chart_cell(text)} | {points} | {glyph} |")
    with open(out, "w", encoding="utf-8", newline="\n") as chart:
        chart.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source")
    parser.add_argument("--table", required=True)
    parser.add_argument("--out")
    parser.add_argument("--chart")
    args = parser.parse_args()
    if args.chart:
        write_chart(args.table, args.chart)
    if args.out:
        if not args.source:
            parser.error("--out needs --source")
        build(args.source, args.table, args.out)


if __name__ == "__main__":
    main()
