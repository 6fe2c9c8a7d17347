# Writes a save file for the trials of scripts/hostile-files.sh and the tests:
#   savefile.py game PATH BYTES     saved deals of twenty tiles up to that size
#   savefile.py caption PATH BYTES  one tile whose caption is that many zero bytes in a hole
#   savefile.py tiles PATH COUNT    that many tiles, in deals of twenty
#   savefile.py named PATH COUNT    tiles named T0, T1, ...
import struct, sys
def short(s): b = s.encode('latin1'); return bytes([len(b)]) + b
def integer(v):
    if -128 <= v <= 127: return b'\x02' + struct.pack('<b', v)
    if -32768 <= v <= 32767: return b'\x03' + struct.pack('<h', v)
    return b'\x04' + struct.pack('<i', v)
def head(name=''): return b'TPF0' + short('TSpielstein') + short(name)
def bounds(left, top): return b''.join(short(p) + integer(v) for p, v in (('Left', left), ('Top', top), ('Width', 30), ('Height', 30)))
def tail(tab): return short('TabOrder') + integer(tab) + b'\x00\x00'
def tile(i, name=''): return head(name) + bounds(30 + 30 * (i % 20), 30) + short('Caption') + b'\x06' + short(chr(65 + i * 7 % 26)) + tail(5 + i % 20)
kind, path, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(path, 'wb') as f:
    deal = b''.join(tile(i) for i in range(20))
    if kind == 'game':
        for _ in range(n // len(deal)): f.write(deal)
    elif kind == 'caption':
        f.write(head() + bounds(30, 30) + short('Caption') + b'\x0c' + struct.pack('<I', n))
        f.seek(n, 1)
        f.write(tail(5))
    elif kind == 'tiles':
        f.write(deal * (n // 20))
    elif kind == 'named':
        for i in range(n): f.write(tile(i, 'T%d' % i))
