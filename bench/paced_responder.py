"""The fake keyboard for bench/run_hidapi_bench.py: it takes at most one
report per millisecond (a full-speed USB interrupt endpoint polled every
1 ms) and answers each request with its echo, the device information for
ReadInfo.
"""
import time

SLOT_S = 0.001
INFO = bytes([0x01, 0x07, 0x01, 0, 0, 122, 32] + [0] * 27)
_next = [0.0]


def on_write(report):
    now = time.monotonic()
    if now < _next[0]:
        time.sleep(_next[0] - now)
    _next[0] = max(now, _next[0]) + SLOT_S
    if len(report) != 64 or report[0] != 0x04:
        return None
    out = bytearray(64)
    out[0] = 0x04
    out[3:7] = report[3:7]
    if report[3] == 0x03:
        offset, length = report[5] | report[6] << 8, report[4]
        data = INFO[offset:offset + length]
        out[8:8 + len(data)] = data
    return bytes(out)
