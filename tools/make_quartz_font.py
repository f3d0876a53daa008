#!/usr/bin/python3
"""Writes a TrueType font whose family is "Quartz": Debian's seven-segment
DSEG7 Classic Bold (fonts-dseg) with its family, full, PostScript and
typographic family names all set to "Quartz". GDI+ under Wine finds a family
only when the full name equals the family name, so every one of them says
"Quartz". The font's licence (SIL OFL) allows a renamed modified version and
asks that it not carry the reserved name.

The glyphs are narrowed to 90 %: text gauges give a number 25 pixels a
character at 30 pixels, and GDI+ keeps a sixth of the size free at either end
of a line; at full width the fifth digit of a five-digit number no longer
fits and wraps onto a second line.

    /usr/bin/python3 tools/make_quartz_font.py OUTPUT.ttf
"""
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables import ttProgram

SOURCE = "/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf"
FAMILY = "Quartz"
# Family, full name, PostScript name, typographic family.
RENAMED_IDS = (1, 4, 6, 16)
# The platforms whose names the source carries: Macintosh Roman and Windows
# Unicode, US English.
PLATFORMS = ((1, 0, 0), (3, 1, 0x409))
WIDTH_SCALE = 0.9


def narrow(font):
    glyphs = font["glyf"]
    metrics = font["hmtx"].metrics
    for name in font.getGlyphOrder():
        glyph = glyphs[name]
        if glyph.isComposite():
            for component in glyph.components:
                component.x = round(component.x * WIDTH_SCALE)
        elif glyph.numberOfContours > 0:
            glyph.coordinates.scale((WIDTH_SCALE, 1))
            glyph.coordinates.toInt()
            # The hints fitted the full-width outlines.
            glyph.program = ttProgram.Program()
            glyph.program.fromBytecode(b"")
        glyph.recalcBounds(glyphs)
        advance, _ = metrics[name]
        metrics[name] = (round(advance * WIDTH_SCALE), getattr(glyph, "xMin", 0))
    font["OS/2"].recalcAvgCharWidth(font)
    for table in ("fpgm", "prep", "cvt "):
        if table in font:
            del font[table]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_quartz_font.py OUTPUT.ttf")
    font = TTFont(SOURCE)
    narrow(font)
    names = font["name"]
    for name_id in RENAMED_IDS:
        for platform, encoding, language in PLATFORMS:
            names.setName(FAMILY, name_id, platform, encoding, language)
    font.save(sys.argv[1])


if __name__ == "__main__":
    main()
