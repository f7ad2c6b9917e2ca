"""Runs the whole program, zentor-keyboard, against a fake keyboard on the
real hidapi path (umockdev, the shared tools' umockhid harness) and checks
through its trace what it did with it.

usage: run_program_fakehid.py SHARED_DIR PROGRAM RDESC_PRINTER RESPONDER
                              [read-write | read-only | added-product PROBE]

The fake hidraw node presents the keyboard's interface 1 (the report
descriptor the simulated keyboard has, printed by RDESC_PRINTER) and every
open file of it gets its own copy of each input report, as the kernel does.
With read-write access the program must find the keyboard's command and
event collections, open both, complete Begin, ReadInfo and End with correct
packets, and reread the keyboard when it sends the notification 0x0401.
With "read-only" it must still find the keyboard, fail to open its command
collection and give the permission notice. With "added-product" the keyboard
shows a product ID the shipped device list lacks: `PROBE --list` must mark
its command and event collections with the line that adds a keyboard, and
once that line is in the user's device list, the probe must fit them to the
keyboard's rows and the program must do all that read-write asks. The
program is then asked to end (SIGTERM) and must end cleanly. Exit status 77
when the harness is missing.
"""
import json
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
    # The program is asked to end as soon as the reread begins; a reread that
    # its end then stops ("退出测试" is its first line) is not a failure.
    quit_at = run.lines.index('退出测试') if '退出测试' in run.lines else len(run.lines)
    run.expect('no exchange failed before the program was asked to end',
               not Run(run.lines[:quit_at]).has('没有收到命令的回应'))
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


# The product ID of the keyboard in "added-product" runs: not in the shipped
# device list.
ADDED_PRODUCT = 0x5056


def probe_list(probe, env):
    """The JSON list of `PROBE --list` under the fake device, and its stderr."""
    done = subprocess.run([probe, '--list'], env=env, capture_output=True, timeout=60)
    return json.loads(done.stdout.decode()), done.stderr.decode('utf-8', 'replace')


def collections(listed):
    """The keyboard's command (col04) and event (col03) collections."""
    found = {}
    for item in listed:
        for name, part in (('command', '&col04'), ('event', '&col03')):
            if part in item['Path']:
                found[name] = item
    return found


def add_through_probe(probe, env, data_home):
    """Lists the device with the probe, adds the keyboard's line it prints to
    the user's device list and lists it again; returns the failures."""
    run = Run([])
    listed, err = probe_list(probe, env)
    before = collections(listed)
    wanted = 'product keyboard 0x%04X' % ADDED_PRODUCT
    run.expect('the probe lists both collections', set(before) == {'command', 'event'})
    for name, item in before.items():
        lines = {a['Kind']: a['Line'] for a in item.get('AddToDeviceList', [])}
        run.expect('the probe marks the %s collection, fitting no row' % name,
                   item['TableRows'] == [] and lines.get('keyboard') == wanted)
    run.expect('the probe says in words what to add', wanted in err and 'DeviceList.txt' in err)
    folder = os.path.join(data_home, 'Zentor Keyboard')
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'DeviceList.txt'), 'a') as user_list:
        user_list.write(wanted + '\n')
    after = collections(probe_list(probe, env)[0])
    for name, row in (('command', 0), ('event', 1)):
        item = after.get(name, {})
        run.expect('with the line the %s collection fits row %d' % (name, row),
                   [r['Row'] for r in item.get('TableRows', [])] == [row] and
                   'AddToDeviceList' not in item)
    if run.failures:
        print('--- probe stderr ---')
        print(err)
    return run.failures


def main():
    shared, program, printer, responder = sys.argv[1:5]
    mode = (sys.argv[5:6] or ['read-write'])[0]
    read_only = mode == 'read-only'
    probe = sys.argv[6] if mode == 'added-product' else None
    fakehid = fakehid_support.load_harness(shared)
    if fakehid is None:
        return fakehid_support.SKIP
    rdesc = fakehid_support.descriptor(printer)
    fakehid_support.sanitizer_environment()
    ns = fakehid.load_responder(responder)
    lines = []
    probe_failures = []
    with tempfile.TemporaryDirectory() as home, \
            fakehid.FakeHid(on_write=ns['on_write'], rdesc=rdesc, verbose=False,
                            read_empty='per-open',
                            pid=ADDED_PRODUCT if probe else 0x5055) as dev:
        ns['setup'](dev)
        env = dev.env()
        env.update({'QT_QPA_PLATFORM': 'offscreen', 'ZENTOR_TRACE': '1',
                    'XDG_RUNTIME_DIR': home, 'XDG_DATA_HOME': os.path.join(home, 'data'),
                    'XDG_CONFIG_HOME': os.path.join(home, 'config')})
        os.chmod(home, 0o700)
        if probe:
            probe_failures = add_through_probe(probe, dict(env, ZENTOR_TRACE='0'),
                                               env['XDG_DATA_HOME'])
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
    run.failures += probe_failures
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
