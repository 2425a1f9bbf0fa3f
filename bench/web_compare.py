#!/usr/bin/env python3
"""The web page against the native program, in one run, on a generated category of 1 million
items: the search that matches nothing in headless Chromium against the native headless run on
the SSE2 path with one thread (the anchor; the search's own time is the full run less the run
that stops before the search), F2 answered during a report of every item, the first screen after
the page starts, and the page's peak memory (the renderer's peak resident set). Prints medians
of RUNS paired runs.

  bench/web_compare.py --site build/web/site --bin build/test/bin [--runs 7]

The site should be a Release web build; bin a native build with make_category and measure_run.
The page's search is timed from the key that starts it to the program's next wait, in the page."""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import devtools  # noqa: E402
from browser_test import NAMED, script_items  # noqa: E402

ITEMS = 1000000


def native_seconds(args, data, keys_text):
    with tempfile.NamedTemporaryFile('w', suffix='.keys', delete=False) as f:
        f.write(keys_text)
    env = dict(os.environ, QUILLFEN_SCAN_PATH='sse2', QUILLFEN_THREADS='1')
    out = subprocess.run([os.path.join(args.bin, 'measure_run'), os.path.join(args.bin, 'quillfen'), '--data', data,
                          '--keys', f.name], env=env, check=True, capture_output=True, text=True).stdout
    os.unlink(f.name)
    return float(out.split()[0])


def renderer_peak_kb(browser):
    """The largest peak resident set among the browser's renderer processes."""
    parents = {}
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open('/proc/%s/stat' % pid) as f:
                parents[int(pid)] = int(f.read().rsplit(')', 1)[1].split()[1])
        except OSError:
            continue

    def descends(pid):
        while pid > 1:
            if pid == browser.process.pid:
                return True
            pid = parents.get(pid, 0)
        return False

    peak = 0
    for pid in filter(descends, parents):
        try:
            with open('/proc/%d/cmdline' % pid, 'rb') as f:
                if b'--type=renderer' not in f.read():
                    continue
            with open('/proc/%d/status' % pid) as f:
                peak = max([peak] + [int(line.split()[1]) for line in f if line.startswith('VmHWM:')])
        except OSError:
            continue
    return peak


class PageRun:
    def __init__(self, page):
        self.page = page

    def send(self, key):
        if isinstance(key, tuple):
            dom_key, code, key_code = key
            event = {'type': 'rawKeyDown', 'key': dom_key, 'code': code, 'windowsVirtualKeyCode': key_code}
        else:
            event = {'type': 'keyDown', 'key': key, 'text': key}
        self.page.send('Input.dispatchKeyEvent', event)
        self.page.send('Input.dispatchKeyEvent', dict(event, type='keyUp'))

    def press(self, key):
        """One key; milliseconds until the program next waits."""
        before = self.page.evaluate('quillfen.waits()')
        self.send(key)
        self.page.wait_for('quillfen.status() !== null || (quillfen.waits() > %d && quillfen.waiting())' % before,
                           timeout=300)
        return self.page.evaluate('quillfen.answer()')

    def keys(self, script):
        answer = None
        for item in script_items(script):
            answer = self.press(item)
        return answer


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--site', required=True)
    parser.add_argument('--bin', required=True)
    parser.add_argument('--runs', type=int, default=7)
    parser.add_argument('--chromium', default='chromium')
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix='quillfen-web-bench-')
    data = os.path.join(work, 'data')
    shutil.copytree(os.path.join(args.bin, '..', 'sample-data'), data)
    subprocess.run([os.path.join(args.bin, 'make_category'), str(ITEMS), data], check=True, stdout=subprocess.DEVNULL)
    list_bytes = os.path.getsize(os.path.join(data, '386.SVV'))
    server = devtools.Server(args.site)
    browser = devtools.Browser(args.chromium)
    page = browser.new_page()
    run = PageRun(page)
    figures = {'page': [], 'page_portable': [], 'native': [], 'first': [], 'f2': []}
    try:
        page.send('Page.navigate', {'url': server.url})
        page.wait_for('window.quillfen && quillfen.waiting()')
        node = page.send('DOM.getDocument')['root']['nodeId']
        node = page.send('DOM.querySelector', {'nodeId': node, 'selector': '#folder'})['nodeId']
        page.send('DOM.setFileInputFiles', {'nodeId': node, 'files': [data]})
        page.wait_for("document.getElementById('status').textContent.startsWith('Started')", timeout=120)
        page.wait_for('quillfen.waiting()')
        before_search = '<ENTER><ENTER>cPLOTTER<ENTER>'
        run.keys(before_search + '<ENTER>')
        # The folder in memory and one search of it, before the runs start the program again.
        peak = renderer_peak_kb(browser)
        for _ in range(args.runs):
            for name, path in (('page', None), ('page_portable', 'portable')):
                page.evaluate('quillfen.scanPath = %s; quillfen.start(); true' % json.dumps(path))
                page.wait_for('quillfen.status() === null && quillfen.waiting()')
                run.keys(before_search)
                figures[name].append(run.press(NAMED['ENTER']))
            page.evaluate('quillfen.scanPath = null; true')
            full = native_seconds(args, data, before_search + '<ENTER>')
            base = native_seconds(args, data, before_search)
            figures['native'].append((full - base) * 1000)
            # F2 a moment into a report of every item.
            page.evaluate('quillfen.start(); true')
            page.wait_for('quillfen.status() === null && quillfen.waiting()')
            run.keys('<ENTER><ENTER><F4><ENTER>c')
            run.send(NAMED['ENTER'])
            time.sleep(0.5)
            figures['f2'].append(run.press(NAMED['F2']))
        for _ in range(args.runs):
            page.send('Page.navigate', {'url': server.url})
            page.wait_for('window.quillfen && quillfen.firstDraw !== null')
            figures['first'].append(page.evaluate('quillfen.firstDraw'))
    finally:
        browser.close()
        server.close()
        shutil.rmtree(work, ignore_errors=True)

    wasm = os.path.getsize(os.path.join(args.site, 'quillfen.wasm'))
    gzipped = len(subprocess.run(['gzip', '-9c', os.path.join(args.site, 'quillfen.wasm')], check=True,
                                 capture_output=True).stdout)
    median = {name: statistics.median(values) for name, values in figures.items()}
    print('runs: %d, category of %d items' % (args.runs, ITEMS))
    print('search, no match, 1M: page (simd128) %.1f ms, native sse2 one thread %.1f ms, ratio %.2f'
          % (median['page'], median['native'], median['page'] / median['native']))
    print('  the page on its portable path: %.1f ms, ratio %.2f'
          % (median['page_portable'], median['page_portable'] / median['native']))
    print('F2 during a report of all 1M items: answered in %.1f ms' % median['f2'])
    print('first screen: %.0f ms after the page started (min %.0f, max %.0f)'
          % (median['first'], min(figures['first']), max(figures['first'])))
    print('page peak resident set, the 1M category opened and searched once: %.0f MB (list file %.0f MB)'
          % (peak / 1024, list_bytes / 1e6))
    print('quillfen.wasm: %d KB, %d KB gzipped' % (wasm // 1024, gzipped // 1024))


if __name__ == '__main__':
    main()
