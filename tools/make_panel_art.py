#!/usr/bin/python3
"""Draw the window backgrounds of an aircraft's panel.

    python3 tools/make_panel_art.py            # every aircraft in tools/panels/
    python3 tools/make_panel_art.py Tarnel     # only the named one(s)

For aircraft A, panels/A/panel.cfg says which windows have a background
(file=), how big they are (size_mm=width,height, one pixel a design unit) and
where the gauges sit; tools/panels/A.manifest says what else is painted. Each
background is the panel colour, then the manifest's primitives for that file
(the primitives of tools/make_assets.py, in design units), then a recess with
a bezel behind every gauge's box, so the paint always follows the layout.
Backgrounds are 8-bit BMPs; the same inputs give byte-identical files.

Manifest lines: <file.bmp> [bg=colour] primitive=... ...; a file may have
several lines, drawn in order; '#' starts a comment line.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_assets as art  # noqa: E402  (re-executes under Debian's python when needed)

from PIL import Image, ImageDraw  # noqa: E402

ROOT = art.ROOT
MANIFEST_DIR = os.path.join(ROOT, 'tools', 'panels')


def strip_comment(text):
    cut = [i for i in (text.find('//'), text.find(';')) if i >= 0]
    return text[:min(cut)] if cut else text


def read_panel(path):
    """Windows with a background: file name -> (width, height, [gauge boxes])."""
    windows, current = {}, None
    with open(path, encoding='utf-8') as f:
        for text in f:
            text = strip_comment(text).strip()
            if text.startswith('['):
                current = {'gauges': []} if text.lower().startswith('[window') and \
                    text[7:-1].isdigit() else None
                if current is not None:
                    windows[text[1:-1]] = current
                continue
            if current is None or '=' not in text:
                continue
            key, value = (s.strip() for s in text.split('=', 1))
            key = key.lower()
            if key == 'file':
                current['file'] = value
            elif key == 'size_mm':
                current['size'] = [int(float(v)) for v in value.split(',')]
            elif key.startswith('gauge'):
                fields = [v.strip() for v in value.split(',')]
                if len(fields) < 5:
                    raise ValueError('%s: %s needs an explicit box (x, y, w, h)' % (path, key))
                current['gauges'].append([float(v) for v in fields[1:5]])
    out = {}
    for name, w in windows.items():
        if 'file' not in w:
            continue
        if len(w.get('size', [])) != 2:
            raise ValueError('%s: [%s] needs size_mm=width,height' % (path, name))
        out[w['file']] = (w['size'][0], w['size'][1], w['gauges'])
    return out


def read_manifest(path):
    lines = {}
    with open(path, encoding='utf-8') as f:
        for text in f:
            text = text.strip()
            if not text or text.startswith('#'):
                continue
            name, _, rest = text.partition(' ')
            lines.setdefault(name, []).append(rest)
    return lines


def recess(d, box):
    """The hole a gauge sits in: a dark well with a lit lower edge."""
    x, y, w, h = box
    d.rounded_rectangle([x - 5, y - 5, x + w + 4, y + h + 4], radius=8,
                        fill=(22, 23, 25), outline=(96, 98, 104), width=2)
    d.line([x - 3, y + h + 5, x + w + 2, y + h + 5], fill=(120, 122, 128), width=1)


def background(width, height, boxes, manifest_lines):
    img = Image.new('RGB', (width, height), (0, 0, 0))
    d = ImageDraw.Draw(img)
    lines = [art.Line('panel', n, '0 %dx%d 8 panel %s' % (width, height, rest))
             for n, rest in enumerate(manifest_lines, 1)]
    bg = lines[0].col('bg', 'panel') if lines else art.NAMED['panel']
    d.rectangle([0, 0, width, height], fill=bg)
    d.rectangle([0, 0, width - 1, height - 1], outline=(30, 31, 34), width=3)
    for ln in lines:
        art.draw_primitives(d, ln)
    for box in boxes:
        recess(d, box)
    return img


def build(aircraft):
    folder = os.path.join(ROOT, 'panels', aircraft)
    windows = read_panel(os.path.join(folder, 'panel.cfg'))
    manifest = read_manifest(os.path.join(MANIFEST_DIR, aircraft + '.manifest'))
    unknown = sorted(set(manifest) - set(windows))
    if unknown:
        raise ValueError('%s.manifest: no window has file %s' % (aircraft, ', '.join(unknown)))
    for name, (width, height, boxes) in sorted(windows.items()):
        img = background(width, height, boxes, manifest.get(name, []))
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(art.bmp_bytes(img, 8))
    print('%-14s %3d backgrounds' % (aircraft, len(windows)))


def main(argv):
    known = sorted(f[:-len('.manifest')] for f in os.listdir(MANIFEST_DIR)
                   if f.endswith('.manifest'))
    for name in argv[1:] or known:
        if name not in known:
            print('no manifest for %r (have: %s)' % (name, ', '.join(known)), file=sys.stderr)
            return 2
        build(name)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
