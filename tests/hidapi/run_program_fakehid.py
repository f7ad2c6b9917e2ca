"""Runs the whole program, zentor-keyboard, against a fake keyboard on the
real hidapi path (umockdev, the shared tools' umockhid harness) and checks
through its trace what it did with it.

usage: run_program_fakehid.py SHARED_DIR PROGRAM RDESC_PRINTER RESPONDER [read-only]

The fake hidraw node presents the keyboard's interface 1 (the report
descriptor the simulated keyboard has, printed by RDESC_PRINTER) and every
open file of it gets its own copy of each input report, as the kernel does.
With read-write access the program must find the keyboard's command and
event collections, open both, complete Begin, ReadInfo and End with correct
packets, and reread the keyboard when it sends the notification 0x0401.
With "read-only" it must still find the keyboard, fail to open its command
collection and give the permission notice. The program is then asked to end
(SIGTERM) and must end cleanly. Exit status 77 when the harness is missing.
"""
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

import fakehid_support

DEADLINE_S = 60


def hex_bytes(line):
    tokens = line.split()
    if len(tokens) != 32 or any(len(t) != 2 for t in tokens):
        return None
    try:
        return bytes(int(t, 16) for t in tokens)
    except ValueError:
        return None


def packets_after(lines, marker):
    """Every 64-byte packet the trace shows after a marker line ("命令",
    "返回"): the next two hex lines."""
    packets = []
    for i, line in enumerate(lines):
        if line != marker:
            continue
        halves = [b for b in (hex_bytes(x) for x in lines[i + 1:i + 8]) if b is not None][:2]
        if len(halves) == 2:
            packets.append(halves[0] + halves[1])
    return packets


def request(command, length=0):
    packet = bytearray(64)
    packet[0], packet[3], packet[4] = 0x04, command, length
    total = sum(packet[3:])
    packet[1], packet[2] = total & 0xFF, total >> 8
    return bytes(packet)


class Run:
    def __init__(self, lines):
        self.lines = lines
        self.failures = []

    def has(self, *parts):
        return any(all(p in line for p in parts) for line in self.lines)

    def expect(self, what, ok):
        print('%s %s' % ('ok  ' if ok else 'FAIL', what))
        if not ok:
            self.failures.append(what)


def read_write_done(lines):
    run = Run(lines)
    return run.has('重读设备：种类 1')


def check_read_write(run, keyboard_info):
    run.expect('discovery finds the command collection (entry 0, col04)',
               run.has('发现设备 0：', '&col04'))
    run.expect('discovery finds the event collection (entry 1, col03)',
               run.has('发现设备 1：', '&col03'))
    run.expect('the link opens the command collection', run.has('打开命令接口：', '&col04'))
    run.expect('the page opens the event collection', run.has('打开事件接口 0：', '&col03'))
    requests = packets_after(run.lines, '命令')
    replies = packets_after(run.lines, '返回')
    # First contact: Begin and ReadInfo first, the transaction's other reads
    # (if any), then End.
    end = next((i for i, r in enumerate(requests) if r[3] == 0x02), None)
    run.expect('Begin and ReadInfo open first contact, byte for byte',
               requests[:2] == [request(0x01), request(0x03, 34)])
    run.expect('End closes it, byte for byte', end is not None and requests[end] == request(0x02))
    first = range(end + 1 if end is not None else 0)
    run.expect('each request is answered by its echo with status 0',
               end is not None and len(replies) > end and
               all(replies[i][3] == requests[i][3] and replies[i][7] == 0 for i in first))
    run.expect('ReadInfo returns the device information',
               len(replies) > 1 and replies[1][8:8 + 34] == keyboard_info)
    run.expect('no exchange failed', not run.has('没有收到命令的回应'))
    run.expect('the notification 0x0401 reaches the page', run.has('设备通知 0：0x0401'))
    run.expect('the keyboard page rereads the device', run.has('重读设备：种类 1'))


def read_only_done(lines):
    run = Run(lines)
    return run.has('无权打开设备') and run.has('无法打开命令接口')


def check_read_only(run):
    run.expect('discovery still finds the keyboard it may only read',
               run.has('发现设备 0：', '&col04'))
    run.expect('the link cannot open it for writing', run.has('无法打开命令接口：', '&col04'))
    run.expect('the permission notice names the node', run.has('无权打开设备：/dev/hidraw0'))
    run.expect('nothing is sent', '命令' not in run.lines)


def main():
    shared, program, printer, responder = sys.argv[1:5]
    read_only = sys.argv[5:6] == ['read-only']
    fakehid = fakehid_support.load_harness(shared)
    if fakehid is None:
        return fakehid_support.SKIP
    rdesc = fakehid_support.descriptor(printer)
    fakehid_support.sanitizer_environment()
    ns = fakehid.load_responder(responder)
    lines = []
    with tempfile.TemporaryDirectory() as home, \
            fakehid.FakeHid(on_write=ns['on_write'], rdesc=rdesc, verbose=False,
                            read_empty='per-open') as dev:
        ns['setup'](dev)
        env = dev.env()
        env.update({'QT_QPA_PLATFORM': 'offscreen', 'ZENTOR_TRACE': '1',
                    'XDG_RUNTIME_DIR': home, 'XDG_DATA_HOME': os.path.join(home, 'data'),
                    'XDG_CONFIG_HOME': os.path.join(home, 'config')})
        os.chmod(home, 0o700)
        argv = [program]
        if read_only:
            argv = fakehid_support.make_read_only(dev, argv)
        proc = subprocess.Popen(argv, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)

        def collect():
            for raw in proc.stderr:
                lines.append(raw.decode('utf-8', 'replace').rstrip('\n'))
        reader = threading.Thread(target=collect, daemon=True)
        reader.start()
        done = read_only_done if read_only else read_write_done
        deadline = time.monotonic() + DEADLINE_S
        while proc.poll() is None and not done(list(lines)) and time.monotonic() < deadline:
            time.sleep(0.05)
        ended_early = proc.poll() is not None
        if not ended_early:
            proc.send_signal(signal.SIGTERM)
        try:
            status = proc.wait(20)
        except subprocess.TimeoutExpired:
            proc.kill()
            status = proc.wait()
        reader.join(5)
        if dev.errors:
            print('responder failed: %s' % dev.errors[0])
            return 125

    run = Run(list(lines))
    run.expect('the program ran until asked to end', not ended_early)
    if read_only:
        check_read_only(run)
    else:
        check_read_write(run, ns['INFO'])
    run.expect('it ended cleanly (exit status 0, got %s)' % status, status == 0)
    print('--- trace (device lines) ---')
    keep = ('发现设备', '打开命令接口', '无法打开', '打开事件接口', '设备通知', '重读设备',
            '无权打开', '命令', '返回', '没有收到', '丢弃')
    for i, line in enumerate(run.lines):
        if line.startswith(keep) or (hex_bytes(line) and i > 0 and
                                     (run.lines[i - 1] in ('命令', '返回') or
                                      hex_bytes(run.lines[i - 1]))):
            print(line)
    if run.failures:
        print('--- whole trace ---')
        print('\n'.join(run.lines))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
