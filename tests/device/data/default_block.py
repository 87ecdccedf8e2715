#!/usr/bin/env python3
"""Writes default_block.hex: the factory-default 824-byte parameter block.

Built field by field from the documented default table, independently of the
C++ model, so that the model's default image can be checked against it.
Usage: python3 default_block.py > default_block.hex
"""
import struct

b = bytearray(824)


def u16(off, v):
    struct.pack_into('<H', b, off, v)


def text(off, s, width, pad):
    raw = s.encode('ascii')
    b[off:off + width] = raw + pad * (width - len(raw))


def peq(off, gain, freq, q, typ):
    struct.pack_into('<HHBB', b, off, gain, freq, q, typ)


def dyn(off, ratio, attack, release, knee, threshold):
    struct.pack_into('<5H', b, off, ratio, attack, release, knee, threshold)


u16(0, 0)
text(2, 'Default Preset', 14, b' ')

in_freqs = [1, 25, 49, 71, 93, 118, 140, 161, 184, 206, 230, 251, 270, 290]
for ch, name in enumerate(['InA', 'InB']):
    r = 16 + 104 * ch
    text(r, name, 8, b'\0')
    for k, f in enumerate(in_freqs):
        peq(r + 8 + 6 * k, 120, f, 35, 0)
    u16(r + 92, 512)   # FIR taps
    u16(r + 94, 1)     # FIR bypassed
    u16(r + 96, 280)   # gain 0 dB
    u16(r + 98, 0)     # polarity
    u16(r + 100, 0)    # delay
    u16(r + 102, 1 << ch)

out_freqs = [41, 85, 131, 174, 218, 260]
for n in range(6):
    ch = n + 2
    r = 36 + 94 * ch
    text(r, 'Out%d' % (n + 1), 8, b'\0')
    u16(r + 8, 1 if n % 2 == 0 else 2)   # route: odd outputs InA, even InB
    u16(r + 10, 280)
    u16(r + 12, 280)
    # crossover / FIR settings
    struct.pack_into('<HHHBB', b, r + 14, 2, 0, 300, 0, 0)
    struct.pack_into('<BBHHH', b, r + 22, 0, 6, 110, 300, 512)
    for k, f in enumerate(out_freqs):
        peq(r + 30 + 6 * k, 120, f, 25, 0)
    dyn(r + 66, 0, 499, 499, 0, 220)
    dyn(r + 76, 15, 499, 499, 0, 220)
    u16(r + 86, 280)
    u16(r + 88, 0)
    u16(r + 90, 0)
    u16(r + 92, 1 << n)

# 788..823: masks, test generator, units and modes all zero.

print('# Factory-default parameter block, 824 bytes, 16 per line.')
for off in range(0, 824, 16):
    print('%03x: %s' % (off, ' '.join('%02x' % x for x in b[off:off + 16])))
