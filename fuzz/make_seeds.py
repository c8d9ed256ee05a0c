#!/usr/bin/env python3
"""Writes the seed corpus in fuzz/corpus: the worked examples a user meets, one file each.

Run it again after changing how a fuzz target reads its bytes; the fuzzers themselves only
read these files (new inputs go to build-fuzz/work).
"""
import math
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent / "corpus"


def write(target, name, data):
    folder = ROOT / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# parse_decimal: the text itself.
PARSE = {
    "integer": "7", "comma": "7,5", "point": "7.5", "blank_first": " 7.5",
    "all_blanks": "\t\n\v\f\r 2", "no_break_space": "\u00a02", "unit_after": "3.6 кг",
    "minus": "-3", "plus": "+3", "leading_point": ".5", "trailing_point": "5.",
    "leading_zeros": "05.50", "second_point": "1.2.3", "exponent": "1e3",
    "negative_exponent": "1E-2", "bare_e": "1e", "e_sign": "1e+", "zero_comma": "0,5",
    "empty": "", "lone_sign": "-", "lone_point": ".", "word": "abc", "exponent_only": "e5",
    "hex": "0x1A", "lower_inf": "inf", "inf_without_sign": "INF", "minus_inf": "-INF",
    "plus_infinity": "+INFINITY", "plus_nan": "+NAN", "beyond_double": "1e400",
    "below_smallest": "1e-400", "negative_zero": "-0", "thousands_comma": "1,000.5",
    "thousands_blank": "1 500", "largest_double": "1.7976931348623157e308",
    "smallest_subnormal": "4.9406564584124654e-324",
    "twentieth_digit": "1.00000000000000000005",
    "midpoint": "9007199254740993", "many_zeros": "0." + "0" * 40 + "123e30",
    "extended_limit": "1e4933", "huge_exponent": "1e99999999999999999999",
}
for name, text in PARSE.items():
    write("parse_decimal", name, text.encode())

# format_number: a double in 8 bytes, optionally followed by an x87 value in 10 bytes.
FORMAT = {
    "thirty": 30.0, "blocks_weight": 3189.2, "rounded": 1234.57, "hundredth": 0.01,
    "ten_thousandth": 0.0001, "fixed_limit_low": 0.00001, "fifteen_digits": 123456789012345.0,
    "e15": 1e15, "sixteen_digits": 1234567890123456.0, "carry": 999999999999999.9,
    "third": 1 / 3, "sum": 0.1 + 0.2, "negative": -12.5, "zero": 0.0, "negative_zero": -0.0,
    "largest": 1.7976931348623157e308, "smallest_subnormal": 5e-324,
    "smallest_normal": 2.2250738585072014e-308,
}
for name, value in FORMAT.items():
    write("format_number", name, struct.pack("<d", value))


def extended(mantissa, exponent, negative=False):
    """An x87 value mantissa x 2^exponent, mantissa with its top (integer) bit at 63."""
    return struct.pack("<QH", mantissa, (0x8000 if negative else 0) | (exponent + 16383))


# 0.13 as a report's rounded copy holds it (13 x 1/100 in extended precision) and the
# largest value RoundToDigit can give at digit 0.
write("format_number", "extended_hundredths",
      struct.pack("<d", 0.13) + extended(0x851EB851EB851EB8, -3))
write("format_number", "extended_2_63", struct.pack("<d", 9.2e18) + extended(0xFFFFFFFFFFFFFFFF, 62))


# calculation: every decimal field as raw text (a byte 128 + length, then the text), counts in
# four little-endian bytes, flags and list items in one byte each, in the order the form is
# read.
def text(t):
    b = t.encode()
    assert len(b) < 64
    return bytes([128 + len(b)]) + b


def estimate(length="7", width="8", height="3", total="0", use_total=0,
             gables=0, gable_w="0", gable_h="0", gables_total="0", use_gables_total=0,
             windows=0, window_h="0", window_w="0", windows_total="0", use_windows_total=0,
             doors=0, door_h="0", door_w="0", doors_total="0", use_doors_total=0,
             wall_item=0, mortar_item=3, block=("600", "100", "300", "6.7", "0"), mesh=5):
    out = text(length) + text(width) + text(height) + text(total) + bytes([use_total])
    out += struct.pack("<i", gables) + text(gable_w) + text(gable_h) + text(gables_total)
    out += bytes([use_gables_total])
    out += struct.pack("<i", windows) + text(window_h) + text(window_w) + text(windows_total)
    out += bytes([use_windows_total])
    out += struct.pack("<i", doors) + text(door_h) + text(door_w) + text(doors_total)
    out += bytes([use_doors_total])
    out += bytes([wall_item, mortar_item])
    for field in block:
        out += text(field)
    return out + bytes([mesh])


CALCULATION = {
    "start_values": estimate(),
    "two_gables": estimate(gables=2, gable_w="8", gable_h="2,5"),
    "gables_total": estimate(gables=2, gables_total="15", use_gables_total=1),
    "three_windows": estimate(windows=3, window_h="1.15", window_w="1.90"),
    "windows_zero_with_total": estimate(windows_total="5", use_windows_total=1),
    "negative_window_count": estimate(windows=-1, window_h="1.15", window_w="1.90"),
    "doors": estimate(doors=2, door_h="2.1", door_w="0,9"),
    "all_groups": estimate(gables=2, gable_w="8", gable_h="3", windows=4, window_h="1.15",
                           window_w="1.9", doors=1, door_h="2", door_w="1", doors_total="3",
                           use_doors_total=1),
    "total_wall_area": estimate(total="100", use_total=1),
    "brick_sized_block": estimate(wall_item=1, block=("250", "120", "65", "3.6", "12")),
    "negative_net_area": estimate(length="1", width="1", height="1", windows=2,
                                  window_h="3", window_w="3"),
    "zero_block": estimate(block=("0", "0", "0", "6.7", "0")),
    "zero_block_width": estimate(block=("600", "0", "300", "6.7", "0")),
    "zero_perimeter": estimate(length="0", width="0"),
    "zero_perimeter_window": estimate(length="0", width="0", windows=1, window_h="1.15",
                                      window_w="1.90"),
    "perimeter_overflow": estimate(length="1e308", width="1e308"),
    "infinite_length": estimate(length="1e999"),
    "nan_height": estimate(height="+NAN"),
    "infinite_block_width": estimate(total="100", use_total=1,
                                     block=("600", "+INF", "300", "6.7", "0")),
    "too_large_to_round": estimate(total="1e17", use_total=1),
    "largest_count": estimate(gables=2**31 - 1, gable_w="8", gable_h="3"),
    # One byte more chooses the order sheet's settings: every price typed, a reserve of 5 %,
    # per piece and whole pallets, or per m³ and metre and loose pieces.
    "typical_house_priced": estimate(length="10", gables=2, gable_w="8", gable_h="2,5",
                                     windows=6, window_h="1.90", window_w="1.15", doors=2,
                                     door_h="2", door_w="0.8", mortar_item=1,
                                     block=("600", "300", "300", "26", "0")) + bytes([0x51]),
    "priced_per_cubic_metre_loose": estimate(windows=2, window_h="1.15", window_w="1.90")
                                    + bytes([0x5F]),
}
for name, data in CALCULATION.items():
    write("calculation", name, data)


# estimate_file: whole files, a valid one in several shapes and broken ones of every kind the
# reader refuses. Version 2 holds the order sheet's settings, as they start.
ORDER_DEFAULTS = {
    "blockReserve": "5", "palletVolume": "1,8", "piecesPerPallet": "", "buyBy": 0,
    "blockPriceUnit": 0, "blockPrice": "", "palletDeposit": "", "palletDepositReturn": 0,
    "binder": 0, "gluePerCubicMetre": "1 600", "mixPerCubicMetre": "1 800", "binderLoss": "10",
    "bagWeight": 1, "bagPrice": "", "meshRollLength": "50", "meshOverlap": "0,3",
    "meshRollWeight": "", "meshRollPrice": "", "lintelBearing": "250",
    "lintelLengths": "1,0–3,0 через 0,1", "lintelWidth": "", "lintelWeight": "",
    "lintelPriceUnit": 0, "lintelPrice": "", "palletWeight": "25", "lorryPayload": "20",
    "lorryPlaces": "33", "tripPrice": "",
}


def estimate_file(version=2, **changes):
    import json
    document = {
        "format": "blockcalc-estimate", "version": version,
        "building": {"length": "7", "width": "8", "cornerHeight": "3",
                     "totalAreaTicked": False, "totalArea": "0"},
        "block": {"type": 1, "length": "600", "width": "100", "height": "300", "weight": "6.7",
                  "price": "0", "wallThickness": 0, "mortarJoint": 3, "meshInterval": 5},
        "gables": {"count": 2, "width": "8", "height": "2,5", "totalAreaTicked": False,
                   "totalArea": "0"},
        "windows": {"count": 3, "size": 1, "width": "1.15", "height": "1.90",
                    "totalAreaTicked": False, "totalArea": "0"},
        "doors": {"count": 1, "size": 2, "width": "0.7", "height": "2",
                  "totalAreaTicked": True, "totalArea": "4,2"},
    }
    if version >= 2:
        document["order"] = dict(ORDER_DEFAULTS)
    for path, value in changes.items():
        keys = path.split("__")
        target = document
        for key in keys[:-1]:
            target = target[key]
        if value is None:
            del target[keys[-1]]
        else:
            target[keys[-1]] = value
    return json.dumps(document, ensure_ascii=False, indent=4).encode()


ESTIMATE_FILES = {
    "valid": estimate_file(),
    "valid_compact": estimate_file().replace(b"\n", b"").replace(b"    ", b""),
    "valid_bom": b"\xef\xbb\xbf" + estimate_file(),
    "valid_own_block": estimate_file(block__type=0, block__weight="12,4"),
    "cyrillic_and_escapes": estimate_file(block__price="\"цена\" \\ \u20ac\u00a0"),
    "newer_version": estimate_file(version=3),
    "other_format": estimate_file(format="something-else"),
    "missing_field": estimate_file(building__length=None),
    "extra_field": estimate_file(comment="x"),
    "extra_field_in_group": estimate_file(building__comment="x"),
    "duplicate_key": estimate_file().replace(b'"count": 3,', b'"count": 3, "count": 30,'),
    "control_character": estimate_file(building__length="1\u00000"),
    "lone_surrogate": estimate_file(building__width="@").replace(b'"@"', b'"8\\ud800"'),
    "wrong_type": estimate_file(gables__count="2"),
    "count_too_large": estimate_file(windows__count=10000),
    "fractional_count": estimate_file(doors__count=1.5),
    "item_beyond_list": estimate_file(block__meshInterval=6),
    "not_utf8": estimate_file().replace(b'"8"', b'"\xff"'),
    "truncated": estimate_file()[:200],
    "with_prices": estimate_file(blockPrices=["0", "150", "160,5", "", "0", "0", "0", "0", "0",
                                              "0", "1e3"]),
    "prices_too_few": estimate_file(blockPrices=["1", "2"]),
    "version_1": estimate_file(version=1),
    "version_1_with_order": estimate_file(version=1, order=dict(ORDER_DEFAULTS)),
    "order_priced": estimate_file(order__blockPriceUnit=1, order__blockPrice="4\u00a0500",
                                  order__palletDeposit="250", order__bagPrice="450,50",
                                  order__lintelLengths="1,2; 1,5; 2,0–3,0 через 0,25",
                                  order__tripPrice="12 000", order__buyBy=1),
    "order_missing": estimate_file(order=None),
    "order_setting_missing": estimate_file(order__tripPrice=None),
    "order_reserve_beyond": estimate_file(order__blockReserve="31"),
    "order_reserve_negative": estimate_file(order__blockReserve="\u22125"),
    "order_bad_groups": estimate_file(order__bagPrice="12 45"),
    "order_overlap_too_long": estimate_file(order__meshRollLength="5", order__meshOverlap="5"),
    "order_lengths_backward": estimate_file(order__lintelLengths="3–1 через 0,1"),
    "order_item_beyond": estimate_file(order__bagWeight=4),
    "order_extra": estimate_file(order__discount="5"),
    "array": b"[1, 2, 3]",
    "empty": b"",
}
for name, data in ESTIMATE_FILES.items():
    write("estimate_file", name, data)


# estimate_link: a link's text as it is, or "P" and a payload that the fuzzer frames as a link of
# version 2 with a right check ("Q": of version 1). The typical house (10 x 8 x 3 m, two gables,
# six windows, two doors), whole, cut and of another version, with the order sheet's settings at
# their defaults and with the sellers' prices typed, and its payload with and without the
# comparison's prices and the settings.
def link_payload(link):
    import base64
    body = link.split(".")[1]
    return base64.urlsafe_b64decode(body + "=" * (-len(body) % 4))


HOUSE_LINK_1 = ("calc1.AAIxMAE4ATMBMAIDNjAwAzEwMAMzMDADNi43ATAABgoEATgDMiw1ATAMAgQxLjE1BDEuOTABMAQG"
                "AzAuOAEyATA.dcf34fb1")
HOUSE_LINK = ("calc2.AAIxMAE4ATMBMAIDNjAwAzEwMAMzMDADNi43ATAABgoEATgDMiw1ATAMAgQxLjE1BDEuOTABMAQG"
              "AzAuOAEyATAA.911bb11e")
PRICED_LINK = ("calc2.AAIxMAE4ATMBMAIDNjAwAzEwMAMzMDADNi43ATAABgoEATgDMiw1ATAMAgQxLjE1BDEuOTABMAQG"
               "AzAuOAEyATAHCQIKBTQgNTAwDAMyNTAaAzQ1MCIFMSAyMDAuBTEgMjUwNgU5IDAwMA.cdce2a75")
FIELDS = link_payload(HOUSE_LINK_1)
assert link_payload(HOUSE_LINK) == FIELDS + b"\0"
SETTINGS = link_payload(PRICED_LINK)[len(FIELDS):]
PRICES = b"".join(bytes([len(p)]) + p for p in
                  [b"0", b"150", b"160,5", b"", b"0", b"0", b"0", b"0", b"0", b"0", b"1e3"])
WITH_PRICES = bytes([FIELDS[0] | 16]) + FIELDS[1:] + PRICES
ESTIMATE_LINKS = {
    "house": HOUSE_LINK.encode(),
    "house_priced": PRICED_LINK.encode(),
    "house_version_1": HOUSE_LINK_1.encode(),
    "house_cut": HOUSE_LINK[:60].encode(),
    "newer_version": HOUSE_LINK.replace("calc2.", "calc3.").encode(),
    "no_link": "Исходные данные".encode(),
    "payload_house": b"P" + FIELDS + b"\0",
    "payload_settings": b"P" + FIELDS + SETTINGS,
    "payload_with_prices": b"P" + WITH_PRICES + b"\0",
    "payload_with_prices_and_settings": b"P" + WITH_PRICES + SETTINGS,
    # A 31 % reserve, which the sheet refuses; a text for the bag, which is an item.
    "payload_reserve_beyond": b"P" + FIELDS + b"\x01\x00\x0231",
    "payload_bag_as_text": b"P" + FIELDS + b"\x01\x18\x0240",
    # Settings at their defaults written out: the reserve's 5 %, prices per piece.
    "payload_default_text": b"P" + FIELDS + b"\x01\x00\x015",
    "payload_default_item": b"P" + FIELDS + b"\x01\x09\x00",
    # The catalogue's own prices written out, which a link keeps as none.
    "payload_catalogue_prices": b"P" + bytes([FIELDS[0] | 16]) + FIELDS[1:] + b"\x010" * 11 +
                                b"\0",
    "payload_version_1": b"Q" + FIELDS,
    "payload_version_1_with_settings": b"Q" + FIELDS + SETTINGS,
    "payload_version_1_with_prices": b"Q" + WITH_PRICES,
    "payload_empty": b"P",
}
for name, data in ESTIMATE_LINKS.items():
    write("estimate_link", name, data)
