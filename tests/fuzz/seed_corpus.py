#!/usr/bin/env python3
"""Writes the kept seed inputs of the fuzz targets into corpus/<target>/.

Run from the repository root after a normal build (it reads the generated asset
tree in build/assets and a save the game wrote, given as arguments):

    python3 tests/fuzz/seed_corpus.py build/assets SAVE_DIR

SAVE_DIR holds testdb.sqlite and UserDefault.xml, as `build/zibbo --autoplay`
leaves them in ZIBBO_WRITABLE_DIR. Sheets and fonts are renamed to the picture
names the targets provide (sheet.png, font.png). Inputs the fuzzer found are kept
beside these under names of their own and are not touched here.
"""
import os
import re
import struct
import sys
import zlib

assets, save_dir = sys.argv[1], sys.argv[2]
here = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, "seed_" + name), "wb") as f:
        f.write(data)


def files(ext):
    found = []
    for top, _, names in os.walk(assets):
        for n in names:
            if n.endswith(ext):
                p = os.path.join(top, n)
                found.append((os.path.getsize(p), p))
    return sorted(found)


def spread(items, count):
    if len(items) <= count:
        return items
    return [items[i * (len(items) - 1) // (count - 1)] for i in range(count)]


# Sheets: the game's own lists, small ones across the range of sizes.
for size, path in spread([f for f in files(".plist") if f[0] < 12000], 20):
    text = open(path, encoding="utf-8").read()
    text = re.sub(r"(<key>(?:real)?[tT]extureFileName</key>\s*<string>)[^<]*", r"\1sheet.png", text)
    put("sheet", os.path.basename(path), text)

HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>frames</key><dict>')
def sheet(frames, fmt, extra=""):
    meta = "" if fmt is None else "<key>format</key><integer>%s</integer>" % fmt
    return HEAD + frames + "</dict><key>metadata</key><dict>" + meta + extra + "</dict></dict></plist>\n"

put("sheet", "format0.plist", sheet(
    "<key>a.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>2</integer>"
    "<key>width</key><integer>30</integer><key>height</key><real>20.5</real><key>offsetX</key><real>-1</real>"
    "<key>offsetY</key><integer>2</integer><key>originalWidth</key><integer>-32</integer>"
    "<key>originalHeight</key><integer>24</integer></dict>", 0))
put("sheet", "format1.plist", sheet(
    "<key>b.png</key><dict><key>frame</key><string>{{4,4},{16,16}}</string><key>offset</key>"
    "<string>{1,1}</string><key>sourceSize</key><string>{18,18}</string></dict>", 1,
    "<key>textureFileName</key><string>sheet.png</string>"))
put("sheet", "format2_rotated.plist", sheet(
    "<key>c.png</key><dict><key>frame</key><string>{{2040,0},{8,100}}</string><key>offset</key>"
    "<string>{0,-3.5}</string><key>rotated</key><true/><key>sourceSize</key><string>{8,107}</string></dict>"
    "<key>d.png</key><dict><key>frame</key><string>{{0,2000},{48,48}}</string><key>rotated</key><false/></dict>", 2,
    "<key>textureFileName</key><string>sheet.png</string>"))
put("sheet", "format3_aliases.plist", sheet(
    "<key>e.png</key><dict><key>aliases</key><array><string>e2.png</string><string>e3.png</string></array>"
    "<key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{10,10}</string>"
    "<key>spriteSourceSize</key><string>{12,12}</string><key>textureRect</key><string>{{10,10},{10,10}}</string>"
    "<key>textureRotated</key><true/></dict>", 3,
    "<key>realTextureFileName</key><string>sheet.png</string>"))
put("sheet", "no_metadata.plist", HEAD +
    "<key>f.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict></dict></dict></plist>")
put("sheet", "empty_frames.plist", sheet("", 2, "<key>textureFileName</key><string>sheet.png</string>"))
put("sheet", "deep.plist", "<plist>" + "<array>" * 70 + "</array>" * 70 + "</plist>")
put("sheet", "numbers.plist", sheet(
    "<key>g.png</key><dict><key>frame</key><string>{{1e30,nan},{-4,0x10}}</string></dict>"
    "<key>h.png</key><dict><key>frame</key><string>{{0,0},{16777217,1}}</string></dict>", "2.5"))
put("sheet", "date_data.plist", sheet(
    "<key>i.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>when</key><date>2020</date>"
    "<key>blob</key><data>AAAA</data></dict>", 2, "<key>textureFileName</key><string>../sheet.png</string>"))

# Fonts: the game's own, their page renamed; then a few shapes the game does not ship.
for size, path in spread(files(".fnt"), 6):
    text = open(path, encoding="utf-8").read()
    text = re.sub(r'file="[^"]*"', 'file="font.png"', text)
    put("font", os.path.basename(os.path.dirname(path)) + "_" + os.path.basename(path), text)

put("font", "kerning.fnt",
    'info face="k" size=20\ncommon lineHeight=24 base=20 pages=2\npage id=0 file="font.png"\n'
    'page id=1 file="font.png"\nchars count=3\n'
    'char id=65 x=0 y=0 width=10 height=20 xoffset=0 yoffset=2 xadvance=11 page=0\n'
    'char id=86 x=10 y=0 width=10 height=20 xoffset=-1 yoffset=2 xadvance=10 page=1\n'
    'char id=44032 x=1000 y=1000 width=24 height=24 xoffset=0 yoffset=0 xadvance=24 page=0\n'
    'kernings count=2\nkerning first=65 second=86 amount=-3\nkerning first=86 second=65 amount=-2\n')
put("font", "crlf_quoted.fnt",
    'info face="with space" size=12\r\ncommon lineHeight=14 base=12\r\npage id=0 file="font.png"\r\n'
    'char id=32 x=0 y=0 width=0 height=0 xadvance=4\r\nchar id=97 x=1020 y=0 width=4 height=14 xadvance=5\r\n')
put("font", "outside_page.fnt",
    'common lineHeight=14 base=12\npage id=0 file="font.png"\n'
    'char id=98 x=1020 y=1020 width=16 height=16 xadvance=5\n')
put("font", "binary.fnt", b"BMF\x03\x01\x00\x00\x00")
put("font", "no_common.fnt", 'page id=0 file="font.png"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1\n')
put("font", "page_gap.fnt", 'common lineHeight=10\npage id=2 file="font.png"\n')

# Pictures: the game's own small ones, then the PNG kinds a drawing program writes.
for size, path in spread([f for f in files(".png") if f[0] < 3000], 20):
    put("image", os.path.basename(path), open(path, "rb").read())


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)


def png(w, h, depth, color, rows, extra=b"", interlace=0):
    ihdr = struct.pack(">IIBBBBB", w, h, depth, color, 0, 0, interlace)
    raw = b"".join(b"\x00" + r for r in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


put("image", "gray8.png", png(4, 3, 8, 0, [bytes([i * 40 + j for j in range(4)]) for i in range(3)]))
put("image", "gray_alpha.png", png(2, 2, 8, 4, [b"\x10\xff\x20\x80", b"\x30\x00\x40\xff"]))
put("image", "palette_trns.png", png(4, 1, 2, 3, [b"\x1b"], chunk(b"PLTE", b"\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff")
                                     + chunk(b"tRNS", b"\x00\x80")))
put("image", "rgba16.png", png(1, 2, 16, 6, [b"\x12\x34" * 4, b"\xff\xff" * 4]))
put("image", "rgb_interlaced.png", png(9, 9, 8, 2, [bytes(range(27))] * 9, interlace=1))
put("image", "one_pixel.png", png(1, 1, 8, 6, [b"\x01\x02\x03\x04"]))
good = png(8, 8, 8, 6, [bytes(range(32))] * 8)
put("image", "truncated.png", good[:len(good) - 20])
put("image", "bad_crc.png", good[:30] + bytes([good[30] ^ 1]) + good[31:])
put("image", "huge_header.png", png(100000, 100000, 8, 6, []))
put("image", "zero_width.png", png(0, 5, 8, 6, []))
put("image", "jpeg_magic.png", b"\xff\xd8\xff\xe0\x00\x10JFIF\x00" + b"\x00" * 20)
put("image", "bmp_magic.png", b"BM" + b"\x00" * 60)

# Settings: the file the game wrote, then what damage and tampering make of it.
real = open(os.path.join(save_dir, "UserDefault.xml"), "rb").read()
put("settings", "real.xml", real)
put("settings", "empty.xml", b"")
put("settings", "cut.xml", real[: len(real) // 2])
put("settings", "not_xml.xml", b"\x00\x01binary garbage\xff")
put("settings", "other_root.xml", '<?xml version="1.0"?><settings><entry key="sound" value="0"/></settings>')
put("settings", "tampered.xml",
    '<?xml version="1.0"?>\n<userDefault>\n'
    '<entry key="highScore" value="nan"/><entry key="spinCnt" value="99999999999"/>'
    '<entry key="lan" value="77"/><entry key="lanSub" value="-5"/><entry key="bgm" value=" 1"/>'
    '<entry key="sound" value="0x10"/><entry key="m_comboCntHigh" value="-2147483648"/>'
    '<entry key="saved" value="1e3"/><entry key="mode" value=""/><entry key="review"/>'
    '<entry value="no key"/><entry key="" value="1"/></userDefault>')
put("settings", "entities.xml",
    '\xef\xbb\xbf<?xml version="1.0"?><userDefault><entry key="t&amp;x" value="a&#10;b&#13;c&#9;&lt;&quot;"/>'
    '<entry key="highScore" value="1e308"/><entry key="highScore" value="-1"/>'
    '<entry key="tutorialMenu" value="-1"><entry key="inner" value="2"/></entry></userDefault>')
put("settings", "milestones.xml",
    '<?xml version="1.0"?><userDefault><entry key="saved" value="1"/><entry key="m_comboCntHigh" value="300"/>'
    '<entry key="comboRecordPaying" value="400"/><entry key="comboRecordCoins" value="1e20"/>'
    '<entry key="comboReward0" value="1"/><entry key="comboReward1" value="1"/>'
    '<entry key="scoreReward0" value="1"/><entry key="rewardedTheme1" value="0"/>'
    '<entry key="lan" value="3"/><entry key="lanSub" value="1"/></userDefault>')

# Saves: the file the game wrote as it stands, and edits to the target's own save.
save = open(os.path.join(save_dir, "testdb.sqlite"), "rb").read()
put("save", "real_raw.bin", b"\x03" + save)
put("save", "real_raw_new_player.bin", b"\x01" + save)

TABLES = {"ITEM": (0, 32), "DANCE_CARD": (1, 70), "TIKO_CARD": (2, 200), "DATA1": (3, 60)}


def edit(flags, statements, flips=(), cut=0):
    out = bytes([flags, len(statements)])
    for code, table, column, pick, value in statements:
        out += bytes([code, table, column, pick]) + struct.pack("<q", value)
    out += bytes([len(flips)])
    for at, mask in flips:
        out += struct.pack("<HB", at, mask)
    return out + struct.pack("<H", cut)


COIN, GAUGE, PLAYS = 61, 62, 12  # DATA1 columns: double1_0, double1_1, int1_11
cases = {
    "huge_items": [(0, 0, 1, 0, 2**62), (0, 0, 16, 0, -(2**40))],
    "special_ints": [(1, t, c, p, 0) for t, c, p in ((0, 2, 0), (1, 3, 1), (2, 4, 5), (3, PLAYS, 6))],
    "real_coins": [(2, 3, COIN, 0, struct.unpack("<q", struct.pack("<d", -1e300))[0]),
                   (2, 3, GAUGE, 0, 0x7ff0000000000000)],
    "text_cells": [(3, t, 1, t, 0) for t in range(4)],
    "blob_cells": [(4, 2, 9, 0, 0x0102030405060708), (4, 3, COIN, 0, 1)],
    "null_cells": [(5, 1, 2, 0, 0), (5, 3, PLAYS, 0, 0)],
    "rows_gone": [(6, 0, 0, 0, 0), (6, 3, 0, 0, 0)],
    "extra_rows": [(7, 1, 3, 0, 11), (7, 1, 3, 1, 99), (7, 3, COIN, 2, -5)],
    "table_gone": [(8, 2, 0, 0, 0)],
    "column_gone": [(9, 0, 1, 0, 0), (9, 3, COIN, 0, 0)],
    "column_renamed": [(10, 1, 5, 0, 0), (10, 3, PLAYS, 0, 0)],
    "column_added": [(11, 2, 0, 3, 0)],
    "retyped_text": [(12, 3, 0, 1, 0)],
    "retyped_blob": [(12, 0, 0, 0, 0)],
    "temp_moved": [(13, 2, 0, 0, 3)],
    "view": [(14, 0, 1, 0, 5)],
    "wal": [(15, 0, 0, 0, 0), (0, 3, COIN, 0, 10)],
    "small_pages": [(15, 0, 0, 1, 0)],
    "autovacuum": [(15, 0, 0, 2, 0), (6, 1, 0, 0, 0)],
}
for name, statements in cases.items():
    put("save", "edit_" + name + ".bin", edit(2, statements))
put("save", "edit_new_player_rows_gone.bin", edit(0, [(6, 2, 0, 0, 0)]))
put("save", "edit_load_only.bin", edit(6, [(0, 1, 4, 0, 13)]))
put("save", "flip_header.bin", edit(2, [], [(0, 0xff), (16, 0x01), (28, 0x10)]))
put("save", "flip_pages.bin", edit(2, [], [(4096 + 100, 0x55), (8192 + 8, 0x80), (12288 + 3, 0x0f)]))
put("save", "cut_short.bin", edit(2, [], [], 9000))
put("save", "cut_header.bin", edit(2, [], [], 50))
put("save", "everything.bin", edit(2, [(0, 3, COIN, 0, 2**60), (5, 0, 3, 0, 0), (10, 2, 7, 0, 0)],
                                   [(5000, 0x33)], 15000))
