#!/usr/bin/python3
"""Writes the reference responses the response tests compare against.

Run once with Debian's python3-scipy (the system interpreter):
    /usr/bin/python3 tools/make_response_reference.py > tests/response/data/response_reference.csv

Every curve is evaluated with scipy.signal on the 4096-point logarithmic grid
(point q at 24000^(q/4096) Hz, 48 kHz sample rate); every STEP-th point is
written. Columns: curve name, grid point, magnitude in dB, phase in tens of
degrees (angle of the response, in (-18, 18]).

Curve names (fields separated by ':'):
  lp2:F:butter          second-order low/high-pass (also hp2), butter()
  lp2:F:Q               the same of quality factor Q: the analog prototype
                        through the bilinear transform, prewarped at F
  bw:lp|hp:N:F          Butterworth of order N, butter()
  bl:lp|hp:N:F          Bessel of order N, bessel(norm='mag')
  fir:T:W:N:LO:HI       windowed design of type T (1 low-pass, 2 high-pass,
                        3 band-pass), window W, length N: firwin(N + 1) with
                        the matching window, of which the first N values are
                        evaluated with freqz
"""
import math
import sys

import numpy as np
from scipy import signal

FS = 48000.0
POINTS = 4096
STEP = 32

q = np.arange(POINTS)
grid_hz = 10.0 ** (math.log10(24000.0) * q / POINTS)
grid_w = np.pi * grid_hz / 24000.0

WINDOWS = {
    0: 'boxcar',
    1: 'bartlett',
    2: 'hann',
    3: 'hamming',
    4: 'blackman',
    5: ('general_cosine', [0.355768, 0.487396, 0.144232, 0.012604]),
    6: 'lanczos',
    7: ('general_cosine', [0.355768, 0.487396, 0.144232, 0.012604]),
    8: ('general_cosine', [0.402, 0.498, 0.098, 0.001]),
    9: ('general_cosine', [0.3635819, 0.4891775, 0.1365995, 0.0106411]),
    10: ('general_cosine', [0.35875, 0.48829, 0.14128, 0.01168]),
}


def sos_response(sos):
    _, h = signal.sosfreqz(sos, worN=grid_w)
    return h


def second_order(kind, f, qv):
    if qv is None:
        return sos_response(signal.butter(2, f, btype='low' if kind == 'lp' else 'high', fs=FS, output='sos'))
    # Analog prototype 1/(s^2 + s/Q + 1) (or its high-pass image), bilinear
    # transform prewarped at f.
    wc = 2.0 * FS * math.tan(math.pi * f / FS)
    if kind == 'lp':
        b, a = [wc * wc], [1.0, wc / qv, wc * wc]
    else:
        b, a = [1.0, 0.0, 0.0], [1.0, wc / qv, wc * wc]
    bz, az = signal.bilinear(b, a, fs=FS)
    _, h = signal.freqz(bz, az, worN=grid_w)
    return h


def fir(t, win, n, lo, hi):
    if t == 1:
        h = signal.firwin(n + 1, hi, window=WINDOWS[win], pass_zero=True, scale=False, fs=FS)
    elif t == 2:
        h = signal.firwin(n + 1, lo, window=WINDOWS[win], pass_zero=False, scale=False, fs=FS)
    else:
        h = signal.firwin(n + 1, [lo, hi], window=WINDOWS[win], pass_zero=False, scale=False, fs=FS)
    _, resp = signal.freqz(h[:n], [1.0], worN=grid_w)
    return resp


def curves():
    for f, qv in [(100.0, None), (1000.0, None), (5000.0, 2.0), (15000.0, 0.5)]:
        for kind in ('lp', 'hp'):
            label = 'butter' if qv is None else f'{qv:g}'
            yield f'{kind}2:{f:g}:{label}', second_order(kind, f, qv)
    for n in range(1, 9):
        for kind in ('lp', 'hp'):
            btype = 'low' if kind == 'lp' else 'high'
            yield f'bw:{kind}:{n}:1000', sos_response(signal.butter(n, 1000.0, btype=btype, fs=FS, output='sos'))
            yield f'bl:{kind}:{n}:1000', sos_response(
                signal.bessel(n, 1000.0, btype=btype, norm='mag', fs=FS, output='sos'))
    for win in range(11):
        yield f'fir:1:{win}:256:0:2000', fir(1, win, 256, 0.0, 2000.0)
    yield 'fir:2:3:512:300:0', fir(2, 3, 512, 300.0, 0.0)
    yield 'fir:2:2:800:1000:0', fir(2, 2, 800, 1000.0, 0.0)
    yield 'fir:3:10:1024:500:4000', fir(3, 10, 1024, 500.0, 4000.0)
    yield 'fir:3:1:288:100:12000', fir(3, 1, 288, 100.0, 12000.0)
    yield 'fir:1:6:1024:0:8000', fir(1, 6, 1024, 0.0, 8000.0)
    yield 'fir:1:9:4096:0:100', fir(1, 9, 4096, 0.0, 100.0)


def main():
    out = sys.stdout
    out.write('curve,point,magnitude_db,phase\n')
    for name, h in curves():
        mag = 20.0 * np.log10(np.abs(h))
        ph = np.angle(h) * 18.0 / np.pi
        for i in range(0, POINTS, STEP):
            p = ph[i]
            if p <= -18.0:
                p += 36.0
            out.write(f'{name},{i},{mag[i]:.15g},{p:.15g}\n')


if __name__ == '__main__':
    main()
