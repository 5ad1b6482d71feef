#!/usr/bin/env python3
"""Checks of gyf.py against the stored forms written out by hand."""

import struct
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gyf  # noqa: E402


class Real6(unittest.TestCase):
    CASES = [(1.0, "810000000000"), (-1.0, "810000000080"), (0.5, "800000000000"),
             (12.5, "840000000048"), (1000.0, "8a000000007a"), (0.0, "000000000000"),
             (1.0 + 2.0 ** -39, "810100000000")]

    def test_known_bytes(self):
        for value, hex_bytes in self.CASES:
            self.assertEqual(gyf.real6_encode(value).hex(), hex_bytes, value)
            self.assertEqual(gyf.real6_decode(bytes.fromhex(hex_bytes)), value)

    def test_exponent_zero_is_zero_and_huge_values_are_refused(self):
        self.assertEqual(gyf.real6_decode(bytes.fromhex("00ffffffffff")), 0.0)
        with self.assertRaises(gyf.FormatError):
            gyf.real6_encode(1e300)


class Documents(unittest.TestCase):
    def line_document(self):
        return bytearray(gyf.write(gyf.Document([gyf.line(1, 2, 3, 4)])))

    def test_a_written_document_reads_back(self):
        doc = gyf.read(bytes(self.line_document()))
        self.assertEqual(len(doc.objects), 1)
        self.assertEqual(doc.objects[0].path.segments[1].p1, (3.0, 4.0))

    def test_malformed_documents_are_refused(self):
        spoilers = {
            "magic": lambda b: b.__setitem__(0, ord("X")),
            "version 2": lambda b: struct.pack_into("<I", b, 4, 2),
            "header length 71": lambda b: struct.pack_into("<I", b, 12, 71),
            "a billion objects": lambda b: struct.pack_into("<I", b, 44, 10 ** 9),
            "stroke length 513": lambda b: struct.pack_into("<I", b, 72, 513),
            "path length": lambda b: struct.pack_into("<I", b, 84, 41),
            "300 segments": lambda b: struct.pack_into("<H", b, 141, 300),
            "page size 0": lambda b: struct.pack_into("<i", b, 20, 0),
            "orientation 3": lambda b: struct.pack_into("<i", b, 16, 3),
            "cut short": lambda b: b.__delitem__(slice(-1, None)),
        }
        for name, spoil in spoilers.items():
            data = self.line_document()
            spoil(data)
            with self.assertRaises(gyf.FormatError, msg=name):
                gyf.read(bytes(data))

    def test_a_text_of_255_characters_is_cut_to_254(self):
        obj = gyf.square(0, 0, 10, 10)
        obj.effect_type = 1
        effect = bytearray(597)
        effect[290] = 255
        obj.effect = bytes(effect)
        doc = gyf.read(gyf.write(gyf.Document([obj])))
        self.assertEqual(doc.objects[0].effect[290], 254)


class ColorLists(unittest.TestCase):
    GOLDEN = Path(__file__).resolve().parents[1] / "fixtures" / "editor" / "color_lists" / "new.clr"

    def test_the_golden_new_list_reads_as_the_unnamed_title_and_white(self):
        data = self.GOLDEN.read_bytes()
        self.assertEqual(len(data), 120)
        self.assertEqual(data, gyf.new_color_list())
        title, colors = gyf.read_color_list(data)
        self.assertEqual(title, "> Click Here To Name Model <")
        self.assertEqual(colors, [gyf.ListColor("Enter Color Name", (255.0, 255.0, 255.0, 0.0), 2, 1)])

    def test_lists_that_are_not_valid_are_refused(self):
        good = gyf.new_color_list()
        one_bit_off = bytearray(good)
        one_bit_off[32 + 6 * 3 + 1] ^= 1  # the fourth signature component
        cases = {
            "an empty title": gyf.write_color_list("", [gyf.ListColor("a", (1, 2, 3, 0))]),
            "one record": good[:60],
            "a signature one bit off": bytes(one_bit_off),
            "a trailing partial record": good + b"\0" * 59,
            "the model word off": good[:56] + b"\x04\x00" + good[58:],
        }
        for what, data in cases.items():
            with self.subTest(what), self.assertRaises(gyf.FormatError):
                gyf.read_color_list(data)

    def test_names_are_cut_to_31_characters_and_length_bytes_clamped(self):
        data = bytearray(gyf.write_color_list("T", [gyf.ListColor("n" * 40, (0, 0, 0, 0))]))
        self.assertEqual(gyf.read_color_list(bytes(data))[1][0].name, "n" * 31)
        data[60] = 255
        self.assertEqual(len(gyf.read_color_list(bytes(data))[1][0].name), 31)


if __name__ == "__main__":
    unittest.main()
