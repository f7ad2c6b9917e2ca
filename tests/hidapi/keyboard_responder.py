"""The keyboard's command interface as the whole program meets it under the
fake hidraw node: every request of ID 4 is answered with its echo (status 0,
0xFF for a bad checksum), device information and status reads with data, and
once the first transaction has ended (End, 0x02) the keyboard sends the
notification 0x0401 (settings changed) on its consumer collection.
"""
import threading

# DeviceInfo: firmware 0x0107, 122 keys, macro capacity 32 x 128 bytes.
INFO = bytes([0x01, 0x07, 0x01, 0, 0, 122, 32] + [0] * 27)
STATUS = bytes([100, 0, 0, 0, 0, 0])
NOTIFY_CODE = 0x0401

_dev = None
_notified = threading.Event()


def setup(dev):
    global _dev
    _dev = dev


def answer(request, data=b'', status=0):
    out = bytearray(64)
    out[0] = 0x04
    out[3:7] = request[3:7]
    out[7] = status
    out[8:8 + len(data)] = data
    total = sum(out[3:]) & 0xFFFF
    out[1], out[2] = total & 0xFF, total >> 8
    return bytes(out)


def notify_later():
    # After the program has read the End answer.
    threading.Timer(0.3, lambda: _dev.push_input(
        bytes([0x03, NOTIFY_CODE & 0xFF, NOTIFY_CODE >> 8, 0, 0]))).start()


def on_write(report):
    if len(report) != 64 or report[0] != 0x04:
        return None
    if (report[1] | report[2] << 8) != sum(report[3:]) & 0xFFFF:
        return answer(report, status=0xFF)
    command, length, offset = report[3], report[4], report[5] | report[6] << 8
    if command == 0x03:
        return answer(report, INFO[offset:offset + length])
    if command == 0x1A:
        return answer(report, STATUS[offset:offset + length])
    if command == 0x02 and _dev is not None and not _notified.is_set():
        _notified.set()
        notify_later()
    return answer(report)
