#!/usr/bin/env python3
"""Reads and writes Glyphora documents (.gyf), independently of the editor's code.

A document is a 72-byte header followed by one compact record per object: four block
lengths, three type codes, then the used prefix of the stroke, fill, effect and path
blocks. Reals are 6-byte reals. Used as a library by tests that need fixtures:

    import gyf
    doc = gyf.Document(objects=[gyf.line(100, 100, 300, 200)])
    open("line.gyf", "wb").write(gyf.write(doc))

and from the command line:

    gyf.py dump FILE...          the documents as JSON
    gyf.py colors FILE...        colour lists (.clr) as JSON
    gyf.py roundtrip FILE...     read and write each again (documents, or shape files by
                                 their .geo); fails unless byte-identical
    gyf.py goldens DIR [--check] write the golden documents into DIR, or compare with them
    gyf.py shapes DIR [--check]  the same for the golden shape files (.geo)

A shape file is a 30-byte header (the counted string "GyShapeFile", 4 spare bytes, the
page width and height as 6-byte reals, the number N of path bytes) and N bytes of path:
kind, count, segments, and a Square's frame.
"""

import dataclasses
import json
import math
import struct
import sys
from dataclasses import dataclass, field
from pathlib import Path as FsPath

MAGIC = b"GYWF"
HEADER_SIZE = 72
COMPACT_SIZE = 26
SEGMENT_SIZE = 38
MAX_SEGMENTS = 255
FRAME_SIZE = 76

MOVETO, LINETO, CURVETO, CLOSEPATH = 0, 1, 2, 3
PLAIN, SQUARE = 1, 2

# Used block sizes by type code.
STROKE_SIZES = [0, 42, 76, 78, 78, 464]
FILL_SIZES = [0, 30, 62, 62, 104, 104, 70, 424]
EFFECT_SIZES = [0, 597, 609, 627, 627, 881]
IMPORT_GRAPHIC = 5
EFFECT_FONT_AT, EFFECT_TEXT_AT = 34, 290


class FormatError(ValueError):
    pass


# ---- 6-byte reals -------------------------------------------------------------------
# Byte 0: exponent biased by 129 (0 means zero); bytes 1-5: a 39-bit fraction, least
# significant byte first, sign in the top bit of byte 5.
# value = (-1)^s * (1 + f / 2^39) * 2^(e - 129)

def real6_decode(b):
    if len(b) != 6:
        raise FormatError("a real takes 6 bytes")
    e = b[0]
    if e == 0:
        return 0.0
    f = int.from_bytes(b[1:6], "little")
    sign = f >> 39
    f &= (1 << 39) - 1
    value = math.ldexp(1 + math.ldexp(f, -39), e - 129)
    return -value if sign else value


def real6_encode(value):
    if not math.isfinite(value):
        raise FormatError("a real must be finite")
    if value == 0:
        return bytes(6)
    m, e = math.frexp(abs(value))  # abs(value) = m * 2^e, 0.5 <= m < 1
    f = math.floor(math.ldexp(2 * m - 1, 39) + 0.5)
    biased = e - 1 + 129
    if f == 1 << 39:
        f = 0
        biased += 1
    if biased < 1:
        return bytes(6)
    if biased > 255:
        raise FormatError("a real too large for 6 bytes: %r" % value)
    if value < 0:
        f |= 1 << 39
    return bytes([biased]) + f.to_bytes(5, "little")


# ---- Records ------------------------------------------------------------------------

@dataclass
class Segment:
    kind: int
    p1: tuple = (0.0, 0.0)
    p2: tuple = (0.0, 0.0)
    p3: tuple = (0.0, 0.0)


@dataclass
class Frame:
    origin: tuple = (0.0, 0.0)
    width: float = 0.0
    height: float = 0.0
    skew_x: float = 0.0
    skew_y: float = 0.0
    rotation: float = 0.0
    flip_x: float = 1.0
    flip_y: float = 1.0


@dataclass
class Path:
    kind: int = PLAIN
    segments: list = field(default_factory=list)
    frame: Frame = None  # a Square's


@dataclass
class Obj:
    path: Path
    stroke_type: int = 0
    fill_type: int = 0
    effect_type: int = 0
    stroke: bytes = b""  # the used bytes of each block
    fill: bytes = b""
    effect: bytes = b""


@dataclass
class Document:
    objects: list = field(default_factory=list)
    orientation: int = 2
    page_x: int = 612
    page_y: int = 792
    effect_types: int = 5
    box_effect_types: int = 3
    fill_types: int = 7
    stroke_types: int = 5


def _reals(data, at, count):
    return [real6_decode(data[at + 6 * i: at + 6 * i + 6]) for i in range(count)]


def _segment_bytes(s):
    out = b"".join(real6_encode(v) for p in (s.p1, s.p2, s.p3) for v in p)
    return out + struct.pack("<H", s.kind)


def _frame_bytes(f):
    out = b"".join(real6_encode(v) for v in (f.origin[0], f.origin[1], f.width, f.height, f.skew_x, f.skew_y))
    out += bytes(2) + real6_encode(f.rotation) + bytes(6)
    out += real6_encode(f.flip_x) + real6_encode(f.flip_y) + bytes(12) + bytes(2)
    assert len(out) == FRAME_SIZE
    return out


def _read_frame(data):
    v = _reals(data, 0, 6)
    rotation = real6_decode(data[38:44])
    flip_x, flip_y = _reals(data, 50, 2)
    return Frame((v[0], v[1]), v[2], v[3], v[4], v[5], rotation, flip_x, flip_y)


def path_bytes(path):
    out = struct.pack("<BH", path.kind, len(path.segments))
    out += b"".join(_segment_bytes(s) for s in path.segments)
    if path.kind == SQUARE:
        out += _frame_bytes(path.frame)
    return out


def read_path(data):
    if len(data) < 3:
        raise FormatError("path block shorter than 3 bytes")
    kind, count = struct.unpack_from("<BH", data, 0)
    if kind not in (PLAIN, SQUARE):
        raise FormatError("path kind %d" % kind)
    if count > MAX_SEGMENTS:
        raise FormatError("%d segments" % count)
    if kind == SQUARE and count != 5:
        raise FormatError("a Square with %d segments" % count)
    expected = 3 + SEGMENT_SIZE * count + (FRAME_SIZE if kind == SQUARE else 0)
    if len(data) != expected:
        raise FormatError("path length %d for %d segments (kind %d)" % (len(data), count, kind))
    segments = []
    for i in range(count):
        at = 3 + SEGMENT_SIZE * i
        v = _reals(data, at, 6)
        (seg_kind,) = struct.unpack_from("<H", data, at + 36)
        if seg_kind > CLOSEPATH:
            raise FormatError("segment kind %d" % seg_kind)
        segments.append(Segment(seg_kind, (v[0], v[1]), (v[2], v[3]), (v[4], v[5])))
    if segments and segments[0].kind != MOVETO:
        raise FormatError("the first segment is not a moveto")
    frame = _read_frame(data[3 + SEGMENT_SIZE * 5:]) if kind == SQUARE else None
    return Path(kind, segments, frame)


# ---- Shape files ------------------------------------------------------------------------

SHAPE_MAGIC = bytes([11]) + b"GyShapeFile"
SHAPE_HEADER_SIZE = 30
LASSO = 3


def write_shape(path, page_width, page_height):
    body = path_bytes(path)
    return SHAPE_MAGIC + bytes(4) + real6_encode(page_width) + real6_encode(page_height) + struct.pack("<H", len(body)) + body


def read_shape(data):
    """The path, page width and page height of a shape file; a lasso region's path reads as plain."""
    if len(data) < SHAPE_HEADER_SIZE or data[:12] != SHAPE_MAGIC:
        raise FormatError("not a shape file")
    width, height = _reals(data, 16, 2)
    (n,) = struct.unpack_from("<H", data, 28)
    if width <= 0 or height <= 0 or n == 0 or len(data) < SHAPE_HEADER_SIZE + n:
        raise FormatError("not a shape file")
    body = bytearray(data[SHAPE_HEADER_SIZE:SHAPE_HEADER_SIZE + n])
    if body[0] == LASSO:
        body[0] = PLAIN
    return read_path(bytes(body)), width, height


def shape_goldens():
    corners = [(500 + 400 * math.cos(i * math.pi / 6), 500 + 400 * math.sin(i * math.pi / 6)) for i in range(11)]
    segments = [Segment(MOVETO, corners[0])] + [Segment(LINETO, c) for c in corners[1:]] + [Segment(CLOSEPATH)]
    return {
        "square.geo": (square(100, 150, 600, 400).path, 1000.0, 1000.0),
        "polygon.geo": (Path(PLAIN, segments), 1000.0, 1000.0),
    }


def _used(sizes, code):
    return sizes[code] if 0 <= code < len(sizes) else 0


def write(doc):
    out = MAGIC + struct.pack("<III", 1, 0, HEADER_SIZE)
    out += struct.pack("<iii", doc.orientation, doc.page_x, doc.page_y) + bytes(16)
    out += struct.pack("<IIIII", len(doc.objects), doc.effect_types, doc.box_effect_types,
                       doc.fill_types, doc.stroke_types) + bytes(8)
    assert len(out) == HEADER_SIZE
    for obj in doc.objects:
        blocks = [(obj.stroke, _used(STROKE_SIZES, obj.stroke_type)),
                  (obj.fill, _used(FILL_SIZES, obj.fill_type)),
                  (obj.effect, _used(EFFECT_SIZES, obj.effect_type))]
        for data, size in blocks:
            if len(data) != size:
                raise FormatError("a block of %d bytes where its type uses %d" % (len(data), size))
        path = path_bytes(obj.path)
        out += struct.pack("<IIIII", len(obj.stroke), len(obj.fill), len(obj.effect), len(path), 0)
        out += struct.pack("<HHH", obj.stroke_type, obj.fill_type, obj.effect_type)
        out += obj.stroke + obj.fill + obj.effect + path
    return out


def read(data):
    if len(data) < HEADER_SIZE:
        raise FormatError("shorter than a header")
    if data[:4] != MAGIC:
        raise FormatError("not a document")
    version, reserved, header_size = struct.unpack_from("<III", data, 4)
    if version != 1 or reserved != 0 or header_size != HEADER_SIZE:
        raise FormatError("version %d, reserved %d, header length %d" % (version, reserved, header_size))
    orientation, page_x, page_y = struct.unpack_from("<iii", data, 16)
    count, effect_types, box_effect_types, fill_types, stroke_types = struct.unpack_from("<IIIII", data, 44)
    if orientation not in (1, 2):
        raise FormatError("orientation %d" % orientation)
    if not (1 <= page_x <= 32767 and 1 <= page_y <= 32767):
        raise FormatError("page size %d x %d" % (page_x, page_y))
    if count > (len(data) - HEADER_SIZE) // COMPACT_SIZE:
        raise FormatError("%d objects cannot fit in %d bytes" % (count, len(data)))
    doc = Document([], orientation, page_x, page_y, effect_types, box_effect_types, fill_types, stroke_types)
    at = HEADER_SIZE
    for index in range(count):
        if at + COMPACT_SIZE > len(data):
            raise FormatError("object %d is cut short" % (index + 1))
        l1, l2, l3, l4, _ = struct.unpack_from("<IIIII", data, at)
        stroke_type, fill_type, effect_type = struct.unpack_from("<HHH", data, at + 20)
        if effect_type >= 1 and effect_type == effect_types:
            effect_type = IMPORT_GRAPHIC  # the imported graphic is always the last type
        for length, sizes, code, name in ((l1, STROKE_SIZES, stroke_type, "stroke"),
                                          (l2, FILL_SIZES, fill_type, "fill"),
                                          (l3, EFFECT_SIZES, effect_type, "effect")):
            if length != _used(sizes, code):
                raise FormatError("object %d: %s length %d for type %d" % (index + 1, name, length, code))
        at += COMPACT_SIZE
        if at + l1 + l2 + l3 + l4 > len(data):
            raise FormatError("object %d is cut short" % (index + 1))
        stroke = data[at:at + l1]
        fill = data[at + l1:at + l1 + l2]
        effect = bytearray(data[at + l1 + l2:at + l1 + l2 + l3])
        if len(effect) > EFFECT_TEXT_AT:
            for offset in (EFFECT_FONT_AT, EFFECT_TEXT_AT):
                effect[offset] = min(effect[offset], 254)
        path = read_path(data[at + l1 + l2 + l3:at + l1 + l2 + l3 + l4])
        at += l1 + l2 + l3 + l4
        doc.objects.append(Obj(path, stroke_type, fill_type, effect_type, bytes(stroke), bytes(fill), bytes(effect)))
    return doc


# ---- Blocks and objects for fixtures ---------------------------------------------------

def color(c1, c2, c3, c4=0.0, model=2, range_word=1):
    """A colour record: four reals, the model (1 gray, 2 RGB, 3 CMYK), the range (1 = 0..255)."""
    return b"".join(real6_encode(v) for v in (c1, c2, c3, c4)) + struct.pack("<HH", model, range_word)


def single_stroke(width=1.0, rgb=(0, 0, 0)):
    return struct.pack("<H", 0) + real6_encode(0.0) + color(*rgb) + real6_encode(width)


def solid_fill(rgb=(0, 0, 255)):
    return struct.pack("<H", 0) + color(*rgb)


def line(x1, y1, x2, y2):
    path = Path(PLAIN, [Segment(MOVETO, (x1, y1)), Segment(LINETO, (x2, y2))])
    return Obj(path, stroke_type=1, stroke=single_stroke())


def square(x, y, width, height):
    corners = [(x, y), (x, y + height), (x + width, y + height), (x + width, y)]
    segments = [Segment(MOVETO, corners[0])] + [Segment(LINETO, c) for c in corners[1:]] + [Segment(CLOSEPATH)]
    path = Path(SQUARE, segments, Frame((x, y), width, height))
    return Obj(path, stroke_type=1, fill_type=1, stroke=single_stroke(), fill=solid_fill())


def goldens():
    return {
        "landscape.gyf": Document(),
        "line.gyf": Document([line(100, 100, 300, 200)]),
        "square.gyf": Document([square(100, 150, 200, 100)]),
    }


# ---- Colour lists (.clr) -------------------------------------------------------------
# 60-byte records, nothing else: a 32-byte counted name (at most 31 characters) and a
# colour record. Record 0 holds the list's title and the signature 1, 2, 3, 4, model 5,
# range 6; records 1 .. n are the colours.

COLOR_RECORD_SIZE = 60
COLOR_NAME_CHARS = 31
MOST_LIST_COLORS = 32767
LIST_SIGNATURE = ((1.0, 2.0, 3.0, 4.0), 5, 6)


@dataclass
class ListColor:
    name: str
    components: tuple
    model: int = 2
    range_word: int = 1


def color_record(name, components, model, range_word):
    raw = name.encode("cp1252")[:COLOR_NAME_CHARS]
    return bytes([len(raw)]) + raw.ljust(COLOR_NAME_CHARS, b"\0") + color(*components, model, range_word)


def write_color_list(title, colors):
    header = color_record(title, *LIST_SIGNATURE)
    return header + b"".join(color_record(c.name, c.components, c.model, c.range_word) for c in colors)


def _read_color_record(data):
    length = min(data[0], COLOR_NAME_CHARS)
    name = data[1:1 + length].decode("cp1252")
    components = tuple(real6_decode(data[32 + 6 * i:38 + 6 * i]) for i in range(4))
    model, range_word = struct.unpack_from("<HH", data, 56)
    return ListColor(name, components, model, range_word)


def read_color_list(data):
    """The title and the colours; FormatError unless the file is a valid colour list."""
    if len(data) % COLOR_RECORD_SIZE:
        raise FormatError("a colour list is a whole number of 60-byte records")
    count = len(data) // COLOR_RECORD_SIZE - 1
    if count < 1:
        raise FormatError("a colour list holds a header and at least one colour")
    if count > MOST_LIST_COLORS:
        raise FormatError("more than %d colours" % MOST_LIST_COLORS)
    header = _read_color_record(data[:COLOR_RECORD_SIZE])
    if (header.components, header.model, header.range_word) != LIST_SIGNATURE:
        raise FormatError("the header's signature does not match")
    if not header.name:
        raise FormatError("the list has no title")
    colors = [_read_color_record(data[i * COLOR_RECORD_SIZE:(i + 1) * COLOR_RECORD_SIZE]) for i in range(1, count + 1)]
    return header.name, colors


def new_color_list():
    """The list New Color List starts from: the unnamed title and one white colour."""
    return write_color_list("> Click Here To Name Model <", [ListColor("Enter Color Name", (255.0, 255.0, 255.0, 0.0))])


# ---- Command line ----------------------------------------------------------------------

def _as_json(doc):
    def plain(value):
        if isinstance(value, bytes):
            return value.hex()
        if dataclasses.is_dataclass(value):
            return {k: plain(v) for k, v in dataclasses.asdict(value).items()}
        if isinstance(value, (list, tuple)):
            return [plain(v) for v in value]
        if isinstance(value, dict):
            return {k: plain(v) for k, v in value.items()}
        return value
    return plain(doc)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    command, args = argv[1], argv[2:]
    try:
        if command == "dump":
            for name in args:
                print(json.dumps(_as_json(read(FsPath(name).read_bytes())), indent=1))
            return 0
        if command == "colors":
            for name in args:
                title, colors = read_color_list(FsPath(name).read_bytes())
                print(json.dumps({"title": title, "colors": [dataclasses.asdict(c) for c in colors]}, indent=1))
            return 0
        if command == "roundtrip":
            for name in args:
                data = FsPath(name).read_bytes()
                again = write_shape(*read_shape(data)) if name.endswith(".geo") else write(read(data))
                if again != data:
                    print("%s: written again it differs" % name, file=sys.stderr)
                    return 1
            return 0
        if command == "shapes":
            folder = FsPath(args[0])
            for name, (path, width, height) in shape_goldens().items():
                data = write_shape(path, width, height)
                if "--check" not in args[1:]:
                    (folder / name).write_bytes(data)
                    continue
                if (folder / name).read_bytes() != data or write_shape(*read_shape(data)) != data:
                    print("%s differs from the golden shape file" % name, file=sys.stderr)
                    return 1
            return 0
        if command == "goldens":
            folder = FsPath(args[0])
            check = "--check" in args[1:]
            for name, doc in goldens().items():
                data = write(doc)
                if not check:
                    (folder / name).write_bytes(data)
                    continue
                if (folder / name).read_bytes() != data:
                    print("%s differs from the golden document" % name, file=sys.stderr)
                    return 1
                if write(read(data)) != data:
                    print("%s: written again it differs" % name, file=sys.stderr)
                    return 1
            return 0
    except (FormatError, OSError) as error:
        print("error: %s" % error, file=sys.stderr)
        return 1
    print("unknown command %r" % command, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
