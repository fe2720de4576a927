#!/usr/bin/env python3
"""Turns a WOFF 1.0 font into a TrueType file whose family is renamed.

The Readex Pro package ships its Arabic and Latin glyphs as separate subsets
under one family name; Qt keeps only one file per family and style, so the
Arabic subset is given a family of its own ("Readex Pro Arabic") and the app
falls back to it for Arabic text.

usage: woff_to_ttf_renamed.py IN.woff OUT.ttf "New Family"
"""
import struct
import sys
import zlib


def read_woff(data):
    sig, flavor, length, num_tables = struct.unpack('>4sIIH', data[:14])
    if sig != b'wOFF':
        raise SystemExit('not a WOFF 1.0 file')
    tables = {}
    for i in range(num_tables):
        tag, off, comp, orig, _ = struct.unpack('>4sIIII', data[44 + i * 20:44 + (i + 1) * 20])
        raw = data[off:off + comp]
        tables[tag] = zlib.decompress(raw) if comp < orig else raw
    return flavor, tables


def rename(name_table, old, new):
    fmt, count, string_offset = struct.unpack('>HHH', name_table[:6])
    records = []
    for i in range(count):
        records.append(list(struct.unpack('>HHHHHH', name_table[6 + i * 12:18 + i * 12])))
    storage = name_table[string_offset:]
    strings = []
    for pid, eid, lid, nid, length, off in records:
        s = storage[off:off + length]
        if nid in (1, 4, 6, 16):
            if pid in (0, 3):
                text = s.decode('utf-16-be').replace(old, new)
                if nid == 6:
                    text = text.replace(old.replace(' ', ''), new.replace(' ', ''))
                s = text.encode('utf-16-be')
            elif pid == 1:
                text = s.decode('latin-1').replace(old, new)
                if nid == 6:
                    text = text.replace(old.replace(' ', ''), new.replace(' ', ''))
                s = text.encode('latin-1')
        strings.append(s)
    out_storage = b''
    out_records = b''
    for rec, s in zip(records, strings):
        rec[4] = len(s)
        rec[5] = len(out_storage)
        out_storage += s
        out_records += struct.pack('>HHHHHH', *rec)
    header = struct.pack('>HHH', 0, count, 6 + 12 * count)
    return header + out_records + out_storage


def checksum(b):
    b = b + b'\0' * ((4 - len(b) % 4) % 4)
    return sum(struct.unpack('>%dI' % (len(b) // 4), b)) & 0xFFFFFFFF


def write_sfnt(flavor, tables):
    tags = sorted(tables)
    n = len(tags)
    es = max(k for k in range(16) if 2 ** k <= n)
    search = 2 ** es * 16
    out = struct.pack('>IHHHH', flavor, n, search, es, n * 16 - search)
    offset = 12 + 16 * n
    directory = b''
    body = b''
    for tag in tags:
        t = tables[tag]
        if tag == b'head':
            t = t[:8] + b'\0\0\0\0' + t[12:]  # checkSumAdjustment recomputed below
            tables[tag] = t
        directory += struct.pack('>4sIII', tag, checksum(t), offset + len(body), len(t))
        body += t + b'\0' * ((4 - len(t) % 4) % 4)
    font = bytearray(out + directory + body)
    # head.checkSumAdjustment
    head_index = tags.index(b'head')
    head_offset = struct.unpack('>I', font[12 + 16 * head_index + 8:12 + 16 * head_index + 12])[0]
    adjust = (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF
    font[head_offset + 8:head_offset + 12] = struct.pack('>I', adjust)
    return bytes(font)


def main():
    src, dst, family = sys.argv[1:4]
    flavor, tables = read_woff(open(src, 'rb').read())
    tables[b'name'] = rename(tables[b'name'], 'Readex Pro', family)
    open(dst, 'wb').write(write_sfnt(flavor, tables))


if __name__ == '__main__':
    main()
