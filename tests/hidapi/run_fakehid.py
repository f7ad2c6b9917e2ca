"""Runs hidapi_tests under the umockdev fake HID device of the shared tools.

usage: run_fakehid.py SHARED_DIR TEST_PROGRAM RESPONDER [KIND INTERFACE FILTER [read-only]]

The device gets the report descriptor the test program prints with
--print-rdesc (of the simulated KIND's INTERFACE, the keyboard's interface 1
by default), and the program runs the tests matching FILTER; with
"read-only" the program may read the device node but not write to it. Exit
status 77 (skipped) when the harness or its Python bindings are missing.
"""
import sys

import fakehid_support


def main():
    shared, program, responder = sys.argv[1:4]
    kind, interface, test_filter, access = (
        sys.argv[4:8] + ['keyboard', '1', '*', 'read-write'][len(sys.argv[4:8]):])
    fakehid = fakehid_support.load_harness(shared)
    if fakehid is None:
        return fakehid_support.SKIP
    rdesc = fakehid_support.descriptor(program, kind, interface)
    fakehid_support.sanitizer_environment()
    ns = fakehid.load_responder(responder)
    with fakehid.FakeHid(on_write=ns['on_write'], rdesc=rdesc, verbose=False) as dev:
        argv = [program, '--gtest_filter=' + test_filter]
        if access == 'read-only':
            argv = fakehid_support.make_read_only(dev, argv)
        try:
            return dev.run(argv, timeout=150)
        except Exception as error:  # the responder raised
            print('responder failed: %s' % error)
            return 125


if __name__ == '__main__':
    sys.exit(main())
