#!/usr/bin/python3
"""Writes a TrueType font whose family is "Quartz": Debian's seven-segment
DSEG7 Classic Bold (fonts-dseg) with its family, full, PostScript and
typographic family names all set to "Quartz". GDI+ under Wine finds a family
only when the full name equals the family name, so every one of them says
"Quartz". The font's licence (SIL OFL) allows a renamed modified version and
asks that it not carry the reserved name.

    /usr/bin/python3 tools/make_quartz_font.py OUTPUT.ttf
"""
import sys

from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf"
FAMILY = "Quartz"
# Family, full name, PostScript name, typographic family.
RENAMED_IDS = (1, 4, 6, 16)
# The platforms whose names the source carries: Macintosh Roman and Windows
# Unicode, US English.
PLATFORMS = ((1, 0, 0), (3, 1, 0x409))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_quartz_font.py OUTPUT.ttf")
    font = TTFont(SOURCE)
    names = font["name"]
    for name_id in RENAMED_IDS:
        for platform, encoding, language in PLATFORMS:
            names.setName(FAMILY, name_id, platform, encoding, language)
    font.save(sys.argv[1])


if __name__ == "__main__":
    main()
