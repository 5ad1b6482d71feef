#!/usr/bin/env python3
"""The default parameter blocks of every effect, fill and stroke type, written from the
block tables of the file format, independently of the editor's code.

Prints one line per type and colour setting: the type's used bytes in hexadecimal, for a
block that held 0xA5 in every byte before its defaults were written (bytes a type leaves
as found show as a5). Usage: block_defaults.py > tests/fixtures/editor/block_defaults.txt
"""
import math
import struct

FILLER = 0xA5
FONT = "Liberation Sans"


def real6(v):
    if v == 0:
        return bytes(6)
    m, ex = math.frexp(abs(v))  # abs(v) = m * 2**ex, 0.5 <= m < 1
    e = ex + 128
    f = int(math.floor((2 * m - 1) * 2**39 + 0.5))
    if f == 2**39:
        f, e = 0, e + 1
    if v < 0:
        f |= 1 << 39
    return bytes([e]) + f.to_bytes(5, "little")


def word(v):
    return struct.pack("<H", v)


# gray; red, green, blue; cyan, magenta, yellow, black
BLACK = (0, (0, 0, 0), (0, 0, 0, 1))
WHITE = (1, (1, 1, 1), (0, 0, 0, 0))
BLUE = (0, (0, 0, 1), (1, 1, 0, 0))
FILL_BLUE = (0.25, (0, 0, 1), (1, 1, 0, 0))
PATTERN_BLUE = (0.5, (0, 0, 1), (1, 1, 0, 0))
YELLOW = (0, (1, 1, 0), (0, 0, 1, 0))
LIGHT_GRAY = (0.75, (0.75, 0.75, 0.75), (0, 0, 0, 0.25))
MID_GRAY = (0.5, (0.5, 0.5, 0.5), (0, 0, 0, 0.5))


def color(c, model, rng):
    comps = [[c[0], 0, 0, 0], list(c[1]) + [0], list(c[2])][model - 1]
    if rng == 1:
        comps = [min(255.0, max(0.0, x * 255)) for x in comps]
    return b"".join(real6(x) for x in comps) + word(model) + word(rng)


def W(v):
    return lambda model, rng: word(v)


def R(v):
    return lambda model, rng: real6(v)


def C(c):
    return lambda model, rng: color(c, model, rng)


def Z(n):
    return lambda model, rng: bytes(n)


def B(v):
    return lambda model, rng: bytes([v])


def TEXT(s):
    b = s.encode("latin-1")
    return lambda model, rng: bytes([len(b)]) + b + bytes(255 - len(b))


# offset -> field, per type; (used size, fields)
STROKES = {
    1: (42, {0: W(0), 2: R(0), 8: C(BLACK), 36: R(1)}),
    2: (76, {0: W(1), 2: R(7), 8: C(LIGHT_GRAY), 36: R(3), 42: C(MID_GRAY), 70: R(7)}),
    3: (78, {0: W(1), 2: R(9), 8: C(WHITE), 36: R(1), 42: C(BLACK), 70: R(9), 76: W(9)}),
    4: (78, {0: W(1), 2: R(16), 8: C(BLACK), 36: R(1), 42: C(WHITE), 70: R(16), 76: W(4)}),
    5: (464, {0: W(1), 2: R(10), 8: C(BLACK), 36: R(1), 42: C(BLACK), 70: R(1), 76: Z(2),
              78: R(10), 84: R(10), 90: R(0), 96: R(0), 102: R(0), 108: R(1), 114: R(1),
              120: R(0), 126: W(2), 128: Z(10), 138: C(PATTERN_BLUE), 166: Z(12), 178: W(1),
              180: Z(256), 460: W(0), 462: W(3)}),
}

FILLS = {
    1: (30, {0: W(0), 2: C(BLUE)}),
    2: (62, {0: W(1), 2: C(BLUE), 30: C(WHITE), 58: W(8), 60: W(1)}),
    3: (62, {0: W(1), 2: C(BLUE), 30: C(WHITE), 58: W(8), 60: W(13)}),
    4: (104, {0: W(1), 2: C(FILL_BLUE), 30: C(BLACK), 58: C(BLACK), 86: W(8), 88: W(1),
              90: R(1), 96: R(1), 102: W(1)}),
    5: (104, {0: W(1), 2: C(FILL_BLUE), 30: C(BLACK), 58: C(BLACK), 86: W(8), 88: W(12),
              90: R(6), 96: R(1), 102: W(1)}),
    6: (70, {0: W(1), 2: C(FILL_BLUE), 30: C(YELLOW), 58: W(36), 60: W(1), 62: R(1), 68: W(1)}),
    7: (424, {0: W(1), 2: C(FILL_BLUE), 30: C(MID_GRAY), 58: C(BLACK), 86: R(1), 92: R(50),
              98: R(50), 104: W(0), 106: W(0), 108: R(0), 114: R(0), 120: R(0), 126: R(1),
              132: R(1), 138: Z(256), 418: W(0), 420: W(1), 422: W(3)}),
}


def header(group, text):
    return {0: W(group), 2: W(104), 4: B(1), 5: Z(4), 9: Z(24), 33: Z(1), 34: TEXT(FONT),
            290: TEXT(text), 546: Z(20), 566: B(1), 567: Z(6), 573: R(1), 579: R(0),
            585: R(0), 591: R(0)}


TEXT_DEFAULT = "Enter Text"


def effect(code, flag):
    """(used size, fields) of an effect's defaults with the initialise-header flag."""
    if code == 1:
        return 597, header(2, TEXT_DEFAULT) if flag else {}
    if code == 2:
        fields = header(2, TEXT_DEFAULT) if flag else {}
        fields.update({0: W(2), 2: W(104), 5: Z(4), 597: R(10), 603: R(10)})
        return 609, fields
    if code == 3:
        fields = header(3, (TEXT_DEFAULT + " ") * 2)
        fields.update({597: R(-90), 603: R(0.3)})
        return 627, fields
    if code == 4:
        fields = header(3, TEXT_DEFAULT + " ")
        fields.update({597: R(0), 603: R(0.3), 609: R(0), 615: R(2), 621: R(144)})
        return 627, fields
    fields = header(3, TEXT_DEFAULT) if flag else {}
    fields.update({597: Z(256), 877: W(0), 879: W(3)})
    return 881, fields


def block(size, fields, model=2, rng=1):
    out = bytearray([FILLER] * size)
    for offset, field in fields.items():
        data = field(model, rng)
        out[offset:offset + len(data)] = data
    return out[:size].hex()


def main():
    for family, table in (("stroke", STROKES), ("fill", FILLS)):
        for code, (size, fields) in table.items():
            for model in (1, 2, 3):
                for rng in (1, 2):
                    print(f"{family} {code} model {model} range {rng}: {block(size, fields, model, rng)}")
    for code in range(1, 6):
        for flag in (1, 0):
            size, fields = effect(code, flag)
            print(f"effect {code} header {flag}: {block(size, fields)}")


if __name__ == "__main__":
    main()
