#!/usr/bin/python3
"""Runs the response benchmarks next to scipy.signal on the same work.

    /usr/bin/python3 bench/compare_response.py build/dev/bench/bench_response

The scipy side evaluates the same sections on the same 4096-point grid with
sosfreqz (freqz for the FIR) and converts to dB, as the C++ side does. Both
sides report processor time (medians of Google Benchmark's repetitions, the
best of seven timeit runs), which a busy machine disturbs least.
"""
import json
import math
import subprocess
import sys
import time
import timeit

import numpy as np
from scipy import signal

FS = 48000.0
q = np.arange(4096)
W = np.pi * 10.0 ** (math.log10(24000.0) * q / 4096) / 24000.0


def biquad(kind, g, f, qv):
    """Coefficients of the editor's section kinds 1 to 5 (peak, shelves, passes)."""
    K = math.tan(math.pi * f / FS)
    K2 = K * K
    N = K2 + K / qv + 1
    V = 10 ** (abs(g) / 20)
    sV = math.sqrt(V)
    if kind == 1:
        if g >= 0:
            b = [K2 + V * K / qv + 1, 2 * (K2 - 1), K2 + 1 - V * K / qv]
            a = [N, 2 * (K2 - 1), K2 + 1 - K / qv]
        else:
            b = [N, 2 * (K2 - 1), K2 + 1 - K / qv]
            a = [K2 + V * K / qv + 1, 2 * (K2 - 1), K2 + 1 - V * K / qv]
    elif kind == 2:
        b = [V * K2 + sV * K / qv + 1, 2 * (V * K2 - 1), V * K2 + 1 - sV * K / qv]
        a = [N, 2 * (K2 - 1), K2 + 1 - K / qv]
        if g < 0:
            a, b = b, a
    elif kind == 3:
        b = [K2 + sV * K / qv + V, 2 * (K2 - V), K2 + V - sV * K / qv]
        a = [N, 2 * (K2 - 1), K2 + 1 - K / qv]
        if g < 0:
            a, b = b, a
    elif kind == 4:
        b, a = [1, -2, 1], [N, 2 * (K2 - 1), K2 - K / qv + 1]
    else:
        b, a = [K2, 2 * K2, K2], [N, 2 * (K2 - 1), K2 - K / qv + 1]
    return [x / a[0] for x in b] + [x / a[0] for x in a]


def sections33():
    v = [(1, -6.0 + i, 30.0 * 1.6 ** i, 1.0 + 0.2 * i) for i in range(14)]
    v += [(2 if i % 2 else 3, 3.0 - i, 50.0 * 1.5 ** i, 0.7) for i in range(14)]
    v += [(5 if i % 2 else 4, 0.0, 100.0 * (i + 1), 0.71) for i in range(5)]
    return np.array([biquad(*s) for s in v])


def db(sos):
    _, h = signal.sosfreqz(sos, worN=W)
    return 20 * np.log10(np.abs(h))


def best(fn, number):
    return min(timeit.Timer(fn, timer=time.process_time).repeat(number=number, repeat=7)) / number * 1e6


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else 'build/dev/bench/bench_response'
    out = subprocess.run([binary, '--benchmark_format=json', '--benchmark_repetitions=5',
                          '--benchmark_report_aggregates_only=true'],
                         check=True, capture_output=True, text=True).stdout
    ours = {}
    for b in json.loads(out)['benchmarks']:
        if b.get('aggregate_name') == 'median':
            scale = {'us': 1.0, 'ms': 1000.0, 'ns': 0.001}[b['time_unit']]
            ours[b['run_name']] = b['cpu_time'] * scale

    one = np.array([biquad(1, 6.0, 1000.0, 1.4)])
    all33 = sections33()
    taps = np.array([math.sin(0.01 * i) * math.exp(-0.002 * i) for i in range(2048)], dtype=np.float32)
    taps = taps.astype(np.float64)
    scipy_times = {
        'one section, 4096 points': best(lambda: db(one), 200),
        '33 sections summed': best(lambda: db(all33), 20),
        '2048-tap FIR': best(lambda: 20 * np.log10(np.abs(signal.freqz(taps, [1.0], worN=W)[1])), 5),
    }
    rows = [
        ('one section, 4096 points', 'BM_OneSectionMagnitude'),
        ('33 sections summed', 'BM_ChannelSum33'),
        ('2048-tap FIR', 'BM_Fir2048/0'),
    ]
    print(f'{"work":28} {"ours (us)":>12} {"scipy (us)":>12} {"speed-up":>9}')
    for label, name in rows:
        o, s = ours[name], scipy_times[label]
        print(f'{label:28} {o:12.1f} {s:12.1f} {s / o:8.1f}x')
    for name in ('BM_OneSectionPhase', 'BM_ChannelFullRecompute/0', 'BM_ChannelFullRecompute/1', 'BM_Fir2048/1',
                 'BM_DesignedFir1024'):
        print(f'{name:28} {ours[name]:12.1f}')


if __name__ == '__main__':
    main()
