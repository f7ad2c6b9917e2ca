"""What the runs under the shared umockdev harness (tools/umockhid) share:
finding and importing the harness, the skip status, the fake device with the
report descriptor of one of the program's simulated interfaces, and a node
the program may read but not write to.
"""
import os
import subprocess
import sys

SKIP = 77


def load_harness(shared):
    """The fakehid module, or None (with the reason printed) when the harness
    or its Python bindings are missing."""
    folder = os.path.join(shared, 'tools', 'umockhid')
    if not os.path.exists(os.path.join(folder, 'fakehid.py')):
        print('umockhid harness not found at %s; skipped' % folder)
        return None
    try:
        import gi
        gi.require_version('UMockdev', '1.0')
    except (ImportError, ValueError) as error:
        print('umockdev Python bindings missing (%s); skipped' % error)
        return None
    sys.path.insert(0, folder)
    import fakehid
    return fakehid


def descriptor(printer, kind='keyboard', interface='1'):
    """The report descriptor of a simulated interface, from a test program
    that prints it with --print-rdesc."""
    text = subprocess.check_output([printer, '--print-rdesc', kind, interface]).decode().strip()
    return bytes.fromhex(text)


def sanitizer_environment():
    # In a sanitizer build the umockdev preload library comes before the ASan
    # runtime, and leaks inside the preload library are not ours to report.
    options = os.environ.get('ASAN_OPTIONS', '')
    os.environ['ASAN_OPTIONS'] = ':'.join(
        filter(None, [options, 'verify_asan_link_order=0', 'detect_leaks=0']))


def make_read_only(dev, argv):
    """Lets the program read the fake node but not write to it; returns the
    command line to run it with. Root may open any file, so it runs without
    the capabilities that allow that."""
    os.chmod(os.path.realpath(os.path.join(dev.root, 'dev', 'hidraw0')), 0o444)
    if os.geteuid() == 0:
        return ['setpriv', '--bounding-set=-dac_override,-dac_read_search', '--'] + argv
    return argv
