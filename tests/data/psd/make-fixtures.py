#!/usr/bin/python3
# Makes the layered-document fixtures of this folder with other programs, and the summary of what
# psd-tools reads from each. Run by hand, never by the tests: the tests read only the committed
# files, and none of these programs is installed for building or testing.
#
#   /usr/bin/python3 tests/data/psd/make-fixtures.py        (from the top of the work tree)
#
# Made with, on Debian bookworm: ImageMagick 6.9.11-60 (convert), GIMP 2.10.34 (script-fu batch),
# Krita 5.1.5 (--export of an OpenRaster stack, under xvfb-run), ag-psd 31.0.2 on Node 20 (installed
# with npm in the folder AGPSD_DIR, default /tmp/agpsd), python3-psd-tools 1.9.24 and Pillow
# (Debian's python3, for the pictures and the summaries). Give peer names to remake only some.
#
# Every fixture shows one picture set drawn here, 64 x 48 RGB:
#   shapes: a background gradient, a translucent Multiply disk at opacity 200, an open group
#           "Shapes" holding a layer with a Unicode name and a hidden Screen layer of stripes, and
#           a dot of 8 x 8 on top (ag-psd adds a type layer, "Type");
#   eight:  eight full-canvas layers, all Normal, the bottom one opaque, for the composite.
# ImageMagick keeps the pixel layers, their names (legacy ones only) and offsets, not the group,
# visibility, opacity or blend modes.
#
# Summaries (<fixture>.json): the layers as psd-tools reads them, bottom first, a group's content
# in "children": name, kind, the record's rectangle, visibility, opacity, blend key, and for pixel
# and type layers the number of channels psd-tools' topil() gives and the SHA-256 of its bytes
# (samples interleaved, transparency last); the same of the composite stored in the file, which
# follows the layer and mask section. psd-tools keeps the U+0000 that Krita puts at the end
# of "luni" names, and reads legacy names as Mac Roman where ImageMagick stores UTF-8; the summary
# drops one such U+0000 and decodes legacy names as UTF-8, as this application reads them.
# "quirks" says where a file needed either, and gives psd-tools' warnings about the file.
# gimp-eight-composite.png is psd-tools' composite of that file's layers (composite(force=True)).

import hashlib
import io
import json
import logging
import math
import os
import subprocess
import sys
import tempfile
import zipfile

from PIL import Image, ImageDraw, ImageFont
from psd_tools import PSDImage
from psd_tools.constants import Tag

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 64, 48
AGPSD_DIR = os.environ.get('AGPSD_DIR', '/tmp/agpsd')
UNICODE_NAME = 'Ünïcødé ✓ 層'


# ---- The picture set ----------------------------------------------------------------------

class Layer:
    def __init__(self, name, image, left=0, top=0, opacity=255, blend='normal', visible=True):
        self.name, self.image, self.left, self.top = name, image, left, top
        self.opacity, self.blend, self.visible = opacity, blend, visible


class Group:
    def __init__(self, name, children, opened=True):
        self.name, self.children, self.opened = name, children, opened


def canvas():
    return Image.new('RGBA', (W, H), (0, 0, 0, 0))


def gradient():
    image = canvas()
    image.putdata([(x * 4, y * 5, 128 + (x + y) % 64, 255) for y in range(H) for x in range(W)])
    return image


def disk(centre, radius, colour, alpha):
    image = canvas()
    pixels = image.load()
    for y in range(H):
        for x in range(W):
            d = math.hypot(x + 0.5 - centre[0], y + 0.5 - centre[1])
            if d < radius:
                pixels[x, y] = colour + (alpha,)
            elif d < radius + 1.5:
                pixels[x, y] = colour + (int(alpha * (radius + 1.5 - d) / 1.5),)
    return image


def fading_rectangle():
    image = canvas()
    pixels = image.load()
    for y in range(8, 30):
        for x in range(10, 42):
            pixels[x, y] = (30, 200, 60, 255 - (x - 10) * 7)
    return image


def stripes():
    image = canvas()
    pixels = image.load()
    for y in range(H):
        for x in range(W):
            if (x + y) // 4 % 2 == 0:
                pixels[x, y] = (40, 60, 230, 128)
    return image


def dot():
    image = Image.new('RGBA', (8, 8), (250, 220, 20, 255))
    ImageDraw.Draw(image).rectangle((2, 2, 5, 5), fill=(250, 120, 20, 190))
    return image


def shapes():
    # The disk's alpha makes ImageMagick's layer info odd in length: it then declares one byte
    # more than it writes, the edge the reader must tolerate.
    return [
        Layer('Background', gradient()),
        Layer('Disk', disk((22, 20), 14, (220, 30, 40), 166), opacity=200, blend='multiply'),
        Group('Shapes', [
            Layer(UNICODE_NAME, fading_rectangle()),
            Layer('Stripes', stripes(), blend='screen', visible=False),
        ]),
        Layer('Dot', dot(), left=50, top=36),
    ]


def type_layer_pixels():
    image = Image.new('RGBA', (20, 12), (0, 0, 0, 0))
    ImageDraw.Draw(image).text((1, 0), 'Hi', fill=(10, 10, 10, 255), font=ImageFont.load_default())
    return image


def eight():
    layers = [Layer('Layer 1', gradient())]
    colours = [(230, 40, 40), (40, 200, 60), (40, 70, 230), (240, 200, 30), (200, 40, 200), (30, 200, 210), (250, 250, 250)]
    for i, colour in enumerate(colours):
        image = disk((8 + i * 7, 10 + (i % 3) * 12), 9 + i % 4, colour, 90 + i * 20)
        layers.append(Layer('Layer %d' % (i + 2), image))
    return layers


def flat_layers(items):
    for item in items:
        if isinstance(item, Group):
            yield from flat_layers(item.children)
        else:
            yield item


def composite_of(items):
    image = canvas()
    for layer in flat_layers(items):
        if layer.visible:
            placed = canvas()
            placed.paste(layer.image, (layer.left, layer.top))
            image = Image.alpha_composite(image, placed)
    return image


# ---- The peers -------------------------------------------------------------------------------

def run(command, **kwargs):
    print('+', ' '.join(command), file=sys.stderr)
    subprocess.run(command, check=True, **kwargs)


def save_pngs(items, folder):
    paths = {}
    for i, layer in enumerate(flat_layers(items)):
        path = os.path.join(folder, 'layer%d.png' % i)
        layer.image.save(path)
        paths[id(layer)] = path
    return paths


IMAGEMAGICK_COMPOSE = {'normal': 'Over', 'multiply': 'Multiply', 'screen': 'Screen'}


def imagemagick(items, out, folder):
    # The first image is the composite, each following one a layer named by its label.
    paths = save_pngs(items, folder)
    composite = os.path.join(folder, 'composite.png')
    composite_of(items).convert('RGB').save(composite)
    command = ['convert', composite]
    for layer in flat_layers(items):
        command += ['(', paths[id(layer)], '-set', 'label', layer.name, '-set', 'page', '+%d+%d' % (layer.left, layer.top),
                    '-compose', IMAGEMAGICK_COMPOSE[layer.blend], ')']
    run(command + [out])


GIMP_MODES = {'normal': 28, 'multiply': 30, 'screen': 31}  # LAYER-MODE-NORMAL, -MULTIPLY, -SCREEN


def gimp(items, out, folder):
    paths = save_pngs(items, folder)

    def scheme_string(text):
        return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'

    lines = ['(let* ((image (car (gimp-image-new %d %d RGB))))' % (W, H)]

    def add(item, parent):
        # Inserted at position 0 of the parent: later items go on top.
        if isinstance(item, Group):
            lines.append('(let ((group (car (gimp-layer-group-new image))))')
            lines.append('(gimp-image-insert-layer image group %s 0)' % parent)
            lines.append('(gimp-item-set-name group %s)' % scheme_string(item.name))
            lines.append('(gimp-item-set-expanded group %s)' % ('TRUE' if item.opened else 'FALSE'))
            for child in item.children:
                add(child, 'group')
            lines.append(')')
            return
        lines.append('(let ((layer (car (gimp-file-load-layer RUN-NONINTERACTIVE image %s))))' % scheme_string(paths[id(item)]))
        lines.append('(gimp-image-insert-layer image layer %s 0)' % parent)
        lines.append('(gimp-item-set-name layer %s)' % scheme_string(item.name))
        lines.append('(gimp-layer-set-offsets layer %d %d)' % (item.left, item.top))
        lines.append('(gimp-layer-set-opacity layer %.6f)' % (item.opacity * 100.0 / 255.0))
        lines.append('(gimp-layer-set-mode layer %d)' % GIMP_MODES[item.blend])
        lines.append('(gimp-item-set-visible layer %s))' % ('TRUE' if item.visible else 'FALSE'))

    for item in items:
        add(item, 0)
    lines.append('(file-psd-save RUN-NONINTERACTIVE image (car (gimp-image-get-active-drawable image)) %s %s 0 0))'
                 % (scheme_string(out), scheme_string(os.path.basename(out))))
    script = '\n'.join(lines)
    run(['gimp', '-i', '-d', '-f', '-b', script, '-b', '(gimp-quit 0)'], cwd=folder)


ORA_MODES = {'normal': 'svg:src-over', 'multiply': 'svg:multiply', 'screen': 'svg:screen'}


def krita(items, out, folder):
    # Krita opens an OpenRaster stack written here and exports it.
    ora = os.path.join(folder, 'picture.ora')
    with zipfile.ZipFile(ora, 'w') as archive:
        archive.writestr(zipfile.ZipInfo('mimetype'), 'image/openraster')
        counter = [0]

        def stack(children, indent):
            # OpenRaster lists the topmost element first.
            xml = ''
            for item in reversed(children):
                if isinstance(item, Group):
                    xml += '%s<stack name="%s" visibility="visible" opacity="1.0" composite-op="svg:src-over" isolation="auto">\n' % (
                        indent, item.name)
                    xml += stack(item.children, indent + '  ') + indent + '</stack>\n'
                    continue
                counter[0] += 1
                path = 'data/layer%d.png' % counter[0]
                buffer = io.BytesIO()
                item.image.save(buffer, 'PNG')
                archive.writestr(path, buffer.getvalue())
                xml += '%s<layer name="%s" src="%s" x="%d" y="%d" opacity="%.6f" visibility="%s" composite-op="%s"/>\n' % (
                    indent, item.name, path, item.left, item.top, item.opacity / 255.0, 'visible' if item.visible else 'hidden',
                    ORA_MODES[item.blend])
            return xml

        body = stack(items, '  ')
        archive.writestr('stack.xml', '<?xml version="1.0" encoding="UTF-8"?>\n<image w="%d" h="%d" version="0.0.1">\n<stack>\n%s</stack>\n</image>\n'
                         % (W, H, body))
        merged = io.BytesIO()
        composite_of(items).save(merged, 'PNG')
        archive.writestr('mergedimage.png', merged.getvalue())
        archive.writestr('Thumbnails/thumbnail.png', merged.getvalue())
    run(['xvfb-run', '-a', 'krita', '--nosplash', '--export', '--export-filename', out, ora], cwd=folder)


AGPSD_SCRIPT = r'''
const fs = require('fs');
const { writePsd } = require('ag-psd');
const spec = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
function pixels(layer) {
  return { width: layer.width, height: layer.height, data: Uint8ClampedArray.from(Buffer.from(layer.rgba, 'base64')) };
}
function convert(item) {
  if (item.children) return { name: item.name, opened: item.opened, children: item.children.map(convert) };
  const layer = { name: item.name, left: item.left, top: item.top, right: item.left + item.width, bottom: item.top + item.height,
                  opacity: item.opacity / 255, blendMode: item.blend, hidden: !item.visible, imageData: pixels(item) };
  if (item.text) layer.text = item.text;
  return layer;
}
const psd = { width: spec.width, height: spec.height, imageData: pixels(spec.composite), children: spec.children.map(convert) };
fs.writeFileSync(process.argv[3], Buffer.from(writePsd(psd, { invalidateTextLayers: false })));
'''


def agpsd(items, out, folder, text_layer=None):
    def rgba(image):
        import base64
        return base64.b64encode(image.tobytes()).decode('ascii')

    def describe(item):
        if isinstance(item, Group):
            return {'name': item.name, 'opened': item.opened, 'children': [describe(child) for child in item.children]}
        entry = {'name': item.name, 'left': item.left, 'top': item.top, 'width': item.image.width, 'height': item.image.height,
                 'opacity': item.opacity, 'blend': item.blend, 'visible': item.visible, 'rgba': rgba(item.image)}
        if item is text_layer:
            entry['text'] = {'text': 'Hi', 'transform': [1, 0, 0, 1, item.left + 1, item.top + 10],
                             'style': {'font': {'name': 'ArialMT'}, 'fontSize': 10, 'fillColor': {'r': 10, 'g': 10, 'b': 10}}}
        return entry

    composite = composite_of(items)
    spec = {'width': W, 'height': H, 'children': [describe(item) for item in items],
            'composite': {'width': W, 'height': H, 'rgba': rgba(composite)}}
    spec_path = os.path.join(folder, 'agpsd.json')
    with open(spec_path, 'w') as f:
        json.dump(spec, f)
    script = os.path.join(AGPSD_DIR, 'write-fixture.js')
    with open(script, 'w') as f:
        f.write(AGPSD_SCRIPT)
    run(['node', script, spec_path, out], cwd=AGPSD_DIR)


# ---- Summaries -------------------------------------------------------------------------------

def pixels_of(image):
    return {'channels': len(image.getbands()), 'sha256': hashlib.sha256(image.tobytes()).hexdigest()}


def summarise_layers(layers, quirks):
    entries = []
    for layer in layers:
        record = layer._record
        name = layer.name
        if Tag.UNICODE_LAYER_NAME not in (record.tagged_blocks or {}):
            # A legacy name only: its bytes as psd-tools read them (Mac Roman), taken as UTF-8.
            utf8 = name.encode('macroman').decode('utf-8')
            if utf8 != name and 'legacy names are UTF-8' not in quirks:
                quirks.append('legacy names are UTF-8')
            name = utf8
        if name.endswith('\0'):
            name = name[:-1]
            if 'names end with U+0000' not in quirks:
                quirks.append('names end with U+0000')
        entry = {'name': name, 'kind': layer.kind, 'top': record.top, 'left': record.left, 'bottom': record.bottom,
                 'right': record.right, 'visible': layer.visible, 'opacity': layer.opacity,
                 'blendMode': layer.blend_mode.value.decode('ascii')}
        if layer.is_group():
            entry['children'] = summarise_layers(list(layer), quirks)
        elif layer.width > 0 and layer.height > 0:
            entry.update(pixels_of(layer.topil()))
        entries.append(entry)
    return entries


def compressions(psd):
    found = set()
    for channels in psd._record.layer_and_mask_information.layer_info.channel_image_data:
        for channel in channels:
            found.add(int(channel.compression))
    return sorted(found)


class Warnings(logging.Handler):
    def __init__(self):
        super().__init__(logging.WARNING)
        self.messages = []

    def emit(self, record):
        self.messages.append(record.getMessage())


def summarise(path, peer):
    warnings = Warnings()
    logging.getLogger('psd_tools').addHandler(warnings)
    psd = PSDImage.open(path)
    logging.getLogger('psd_tools').removeHandler(warnings)
    # The positions in psd-tools' warnings (a section that ends off its declared length) are kept.
    quirks = list(warnings.messages)
    summary = {'peer': peer, 'width': psd.width, 'height': psd.height, 'depth': psd.depth,
               'layers': summarise_layers(list(psd), quirks)}
    summary['composite'] = pixels_of(psd.topil())
    summary['channelCompressions'] = compressions(psd)
    summary['quirks'] = quirks
    with open(os.path.splitext(path)[0] + '.json', 'w', encoding='utf-8') as f:
        json.dump(summary, f, ensure_ascii=False, indent=1)
        f.write('\n')
    return psd


def main():
    peers = {
        'imagemagick': ('ImageMagick 6.9.11-60', imagemagick),
        'gimp': ('GIMP 2.10.34', gimp),
        'krita': ('Krita 5.1.5', krita),
        'agpsd': ('ag-psd 31.0.2', agpsd),
    }
    wanted = sys.argv[1:] or list(peers)
    for key in wanted:
        version, writer = peers[key]
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(HERE, '%s-shapes.psd' % key)
            items = shapes()
            if key == 'agpsd':
                text = Layer('Type', type_layer_pixels(), left=30, top=2)
                items.append(text)
                writer(items, out, folder, text_layer=text)
            else:
                writer(items, out, folder)
            summarise(out, version)
    if 'gimp' in wanted:
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(HERE, 'gimp-eight.psd')
            gimp(eight(), out, folder)
            psd = summarise(out, peers['gimp'][0])
            psd.composite(force=True).save(os.path.join(HERE, 'gimp-eight-composite.png'))


if __name__ == '__main__':
    main()
