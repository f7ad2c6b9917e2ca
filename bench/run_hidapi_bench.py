"""Runs bench_device_hidapi against the fake hidraw keyboard of the shared
umockhid harness (umockdev), answering at most one report per millisecond.

usage: bench/run_hidapi_bench.py [BUILD_DIR] [benchmark options...]
(BUILD_DIR defaults to build/default)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, 'tests', 'hidapi'))
import fakehid_support  # noqa: E402


def main():
    args = sys.argv[1:]
    build = os.path.join(ROOT, 'build', 'default')
    if args and not args[0].startswith('-'):
        build = args.pop(0)
    fakehid = fakehid_support.load_harness(os.path.join(ROOT, '..', 'shared'))
    if fakehid is None:
        return 1
    rdesc = fakehid_support.descriptor(os.path.join(build, 'bin', 'hidapi_tests'))
    ns = fakehid.load_responder(os.path.join(HERE, 'paced_responder.py'))
    with fakehid.FakeHid(on_write=ns['on_write'], rdesc=rdesc, verbose=False) as dev:
        return dev.run([os.path.join(build, 'bin', 'bench_device_hidapi')] + args, timeout=600)


if __name__ == '__main__':
    sys.exit(main())
