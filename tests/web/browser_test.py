#!/usr/bin/env python3
"""The built page in headless Chromium against the headless back end: the same keys must give the
same screens (text, colours, cursor); the break key, F10 and starting again; a click on a label;
a paste; a data folder opened through the page's control; a report downloaded."""
import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

ARGS = None

# Key script names as the browser's keys: DOM key, DOM code, Windows key code.
NAMED = {'ENTER': ('Enter', 'Enter', 13), 'ESC': ('Escape', 'Escape', 27), 'BS': ('Backspace', 'Backspace', 8),
         'TAB': ('Tab', 'Tab', 9), 'UP': ('ArrowUp', 'ArrowUp', 38), 'DOWN': ('ArrowDown', 'ArrowDown', 40),
         'LEFT': ('ArrowLeft', 'ArrowLeft', 37), 'RIGHT': ('ArrowRight', 'ArrowRight', 39),
         'HOME': ('Home', 'Home', 36), 'END': ('End', 'End', 35), 'PGUP': ('PageUp', 'PageUp', 33),
         'PGDN': ('PageDown', 'PageDown', 34), 'INS': ('Insert', 'Insert', 45), 'DEL': ('Delete', 'Delete', 46)}
for n in range(1, 11):
    NAMED['F%d' % n] = ('F%d' % n, 'F%d' % n, 111 + n)
SCREEN_FIELDS = ('text', 'attr', 'cursor', 'cursor_visible', 'cursor_block')


def script_items(script):
    """Keys and <DUMP>s of a key script (the forms these tests use)."""
    items = []
    for token in re.findall(r'<[^>]*>|[^\r\n]', script):
        name = token[1:-1].upper() if token.startswith('<') else None
        items.append('DUMP' if name == 'DUMP' else ' ' if name == 'SPACE' else '<' if name == 'LT' else
                     NAMED[name] if name else token)
    return items


def native_run(script, printer=None):
    """The headless back end's snapshots for a key script (each <DUMP>, then the last)."""
    with tempfile.TemporaryDirectory() as folder:
        keys = os.path.join(folder, 'session.keys')
        with open(keys, 'w', encoding='utf-8') as f:
            f.write(script)
        command = [ARGS.quillfen, '--data', ARGS.data, '--keys', keys, '--screen-out', '-']
        if printer:
            command += ['--printer', printer]
        out = subprocess.run(command, check=True, capture_output=True, text=True, timeout=60).stdout
    return [{field: json.loads(line)[field] for field in SCREEN_FIELDS} for line in out.splitlines()]


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = devtools.Server(ARGS.site)
        cls.browser = devtools.Browser(ARGS.chromium)
        cls.downloads = tempfile.mkdtemp(prefix='quillfen-downloads-')
        cls.browser.send('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': cls.downloads,
                                                        'eventsEnabled': True})
        cls.page = cls.browser.new_page()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def setUp(self):
        self.page.send('Page.navigate', {'url': self.server.url})
        self.page.wait_for('window.quillfen && quillfen.waiting()')

    def screen(self):
        return self.page.evaluate('quillfen.screen()')

    def press(self, key, modifiers=0):
        """One key, then the program's next wait (or its end)."""
        before = self.page.evaluate('quillfen.waits()')
        self.send_key(key, modifiers)
        self.settle(before)

    def send_key(self, key, modifiers=0):
        if isinstance(key, tuple):
            dom_key, code, key_code = key
            events = [{'type': 'rawKeyDown', 'key': dom_key, 'code': code, 'windowsVirtualKeyCode': key_code}]
        else:
            events = [{'type': 'keyDown', 'key': key, 'text': key}]
            if modifiers:
                code = 'Key' + key.upper() if key.isalpha() else 'Digit' + key
                events = [{'type': 'rawKeyDown', 'key': key, 'code': code, 'windowsVirtualKeyCode': ord(key.upper())}]
        for event in events:
            event['modifiers'] = modifiers
            self.page.send('Input.dispatchKeyEvent', event)
            self.page.send('Input.dispatchKeyEvent', dict(event, type='keyUp'))

    def settle(self, before):
        # As the headless back end takes the next key at the next wait, a pause's too.
        self.page.wait_for('quillfen.status() !== null || (quillfen.waits() > %d && quillfen.waiting())' % before)

    def run_script(self, script):
        """Types the script's keys; the screen at each <DUMP> and at the end."""
        screens = []
        for item in script_items(script):
            if item == 'DUMP':
                screens.append(self.screen())
            else:
                self.press(item)
        # The headless back end's last screen: where the program waits for a key no script gives.
        self.page.wait_for('quillfen.status() !== null || quillfen.waitingForKey()')
        screens.append(self.screen())
        return screens

    def assert_same_screens(self, script, screens=None):
        expected = native_run(script)
        got = screens if screens is not None else self.run_script(script)
        self.assertEqual(len(got), len(expected))
        for index, (mine, theirs) in enumerate(zip(got, expected)):
            self.assertEqual(mine, theirs, 'screen %d of %r' % (index + 1, script))

    def test_a_session_shows_the_screens_of_the_headless_back_end(self):
        self.assert_same_screens('<ENTER><DUMP><ENTER><DUMP><F1><DUMP><PGDN><DUMP><ESC>c<DUMP>'
                                 'VGA<DUMP><ENTER><ENTER><DUMP><PGDN><DUMP>2<ENTER><DUMP><ESC><F5><DUMP><ENTER>'
                                 '<F3><DUMP><BS>x<LEFT><HOME><DEL><DUMP><ESC><ESC><F2><DUMP>')

    def test_the_break_key_ends_the_program_unless_text_is_selected(self):
        self.page.evaluate("document.getElementById('text-copy').open = true;"
                           "getSelection().selectAllChildren(document.getElementById('screen-text')); true")
        before = self.page.evaluate('quillfen.waits()')
        self.send_key('c', modifiers=2)
        time.sleep(0.2)
        self.assertEqual(self.page.evaluate('[quillfen.status(), quillfen.waits()]'), [None, before],
                         'Ctrl-C with text selected is the browser\'s copy')
        self.page.evaluate('getSelection().removeAllRanges(); true')
        self.press('c', modifiers=2)
        self.assertEqual(self.page.evaluate('quillfen.status()'), 130)
        self.assertIn('Ctrl-C', self.page.evaluate('quillfen.endedText()'))

    def test_f10_ends_the_program_and_it_starts_again(self):
        welcome = self.screen()
        # F10 acts from the main menu on.
        self.press(NAMED['ENTER'])
        self.press(NAMED['ENTER'])
        self.press(NAMED['F10'])
        self.assertEqual(self.page.evaluate('quillfen.status()'), 0)
        self.assertIn('has ended', self.page.evaluate('quillfen.endedText()'))
        self.page.evaluate("document.getElementById('again').click(); true")
        self.page.wait_for('quillfen.status() === null && quillfen.waitingForKey()')
        self.assertEqual(self.screen(), welcome)

    def click_label(self, label):
        column = ''.join(self.screen()['text'][0]).index(label)
        box = self.page.evaluate("(() => { const b = document.getElementById('screen').getBoundingClientRect();"
                                 " return [b.left, b.top, b.width, b.height]; })()")
        x = box[0] + (column + 2.5) * box[2] / 80
        y = box[1] + 0.5 * box[3] / 25
        before = self.page.evaluate('quillfen.waits()')
        for kind in ('mousePressed', 'mouseReleased'):
            self.page.send('Input.dispatchMouseEvent', {'type': kind, 'x': x, 'y': y, 'button': 'left',
                                                        'clickCount': 1})
        self.settle(before)

    def test_a_label_clicked_and_alt_digits_act_as_function_keys(self):
        cases = [(lambda: self.click_label('F1='), '<F1>'), (lambda: self.click_label('F5='), '<F5>'),
                 (lambda: self.press('1', modifiers=1), '<F1>'), (lambda: self.press('0', modifiers=1), '<F10>')]
        for act, key in cases:
            with self.subTest(key=key):
                self.setUp()
                self.press(NAMED['ENTER'])
                self.press(NAMED['ENTER'])
                act()
                self.page.wait_for('quillfen.status() !== null || quillfen.waitingForKey()')
                self.assert_same_screens('<ENTER><ENTER>' + key, [self.screen()])

    def paste(self, text):
        before = self.page.evaluate('quillfen.waits()')
        self.page.evaluate("(() => { const data = new DataTransfer(); data.setData('text/plain', %s);"
                           " document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste',"
                           " {clipboardData: data, bubbles: true, cancelable: true})); return true; })()"
                           % json.dumps(text))
        self.settle(before)

    def test_a_paste_goes_where_a_terminal_bracketed_paste_goes(self):
        # Into the field, a line end inside it a blank and at its end nothing; where a screen takes
        # one key, its first character.
        cases = [('<ENTER><ENTER>c', 'VGA 16\r\nMB\n', 'VGA 16 MB'), ('<ENTER><ENTER>', 'cXT', 'c')]
        for before, text, typed in cases:
            with self.subTest(text=text):
                self.setUp()
                for key in script_items(before):
                    self.press(key)
                self.paste(text)
                self.assert_same_screens(before + typed, [self.screen()])

    def open_folder(self, folder):
        node = self.page.send('DOM.getDocument')['root']['nodeId']
        node = self.page.send('DOM.querySelector', {'nodeId': node, 'selector': '#folder'})['nodeId']
        self.page.send('DOM.setFileInputFiles', {'nodeId': node, 'files': [folder]})

    def test_a_data_folder_opened_in_the_page_in_other_case(self):
        with tempfile.TemporaryDirectory() as parent:
            folder = os.path.join(parent, 'prices')
            os.mkdir(folder)
            for name in os.listdir(ARGS.data):
                shutil.copy(os.path.join(ARGS.data, name), os.path.join(folder, name.lower()))
            self.open_folder(folder)
            self.page.wait_for("document.getElementById('status').textContent.includes('prices')")
            self.page.wait_for('quillfen.waitingForKey()')
            self.assert_same_screens('', [self.screen()])

    def test_a_data_folder_with_faults_ends_with_the_reason(self):
        # A file removed, or given two names that differ only in case, neither of them exact.
        cases = [('zqcolors', [], 'file not found: zqcolors in the folder you opened'),
                 ('HelloPUB', ['hellopub', 'HELLOPUB'], 'differ only in case')]
        for name, others, reason in cases:
            with self.subTest(name=name), tempfile.TemporaryDirectory() as parent:
                self.setUp()
                folder = os.path.join(parent, 'broken')
                shutil.copytree(ARGS.data, folder)
                for other in others:
                    shutil.copy(os.path.join(folder, name), os.path.join(folder, other))
                os.remove(os.path.join(folder, name))
                self.open_folder(folder)
                self.page.wait_for('quillfen.endedText() !== null')
                self.assertIn(reason, self.page.evaluate('quillfen.endedText()'))
                self.assertEqual(self.page.evaluate('quillfen.status()'), 1)

    def test_a_report_is_downloaded_as_the_text_destination_writes_it(self):
        cases = [('<ENTER><ENTER><F4><ENTER>cVGA<ENTER><ENTER>', 'Reporting-on-selections-VGA.txt'),
                 ('<ENTER><ENTER><F4><ENTER>a<ENTER>', 'Reporting-on-all.txt')]
        for script, name in cases:
            with self.subTest(name=name), tempfile.TemporaryDirectory() as folder:
                self.setUp()
                expected_path = os.path.join(folder, 'report.txt')
                native_run(script, printer='text:' + expected_path)
                with open(expected_path, 'rb') as f:
                    expected = f.read()
                for key in script_items(script):
                    self.press(key)
                self.page.wait_for('quillfen.downloads.length > 0')
                self.assertEqual(self.page.evaluate('quillfen.downloads[0].name'), name)
                path = os.path.join(self.downloads, name)
                deadline = time.monotonic() + 10
                while not os.path.exists(path) and time.monotonic() < deadline:
                    time.sleep(0.05)
                with open(path, 'rb') as f:
                    self.assertEqual(f.read(), expected)
                self.assertIn(name, self.page.evaluate("document.getElementById('status').textContent"))

    def test_the_screen_fits_the_window_in_whole_multiples_or_smaller(self):
        cases = [(1400, 1000, 1280, True), (1000, 700, 640, True), (500, 400, None, False)]
        try:
            for width, height, canvas_width, crisp in cases:
                with self.subTest(width=width):
                    self.page.send('Emulation.setDeviceMetricsOverride', {'width': width, 'height': height,
                                                                          'deviceScaleFactor': 1, 'mobile': False})
                    self.page.evaluate("new Promise((done) => { window.dispatchEvent(new Event('resize'));"
                                       " requestAnimationFrame(() => done(true)); })")
                    shown = self.page.evaluate("(() => { const c = document.getElementById('screen');"
                                               " return [c.getBoundingClientRect().width, c.classList.contains('crisp'),"
                                               " document.getElementById('status').textContent]; })()")
                    self.assertEqual(shown[1], crisp)
                    if canvas_width:
                        self.assertEqual(shown[0], canvas_width)
                    else:
                        self.assertLess(shown[0], 500)
                        self.assertIn('smaller than the screen', shown[2])
        finally:
            self.page.send('Emulation.clearDeviceMetricsOverride')

    def test_zz_picture_of_the_page(self):
        if not ARGS.screenshot:
            self.skipTest('no --screenshot path')
        for key in script_items('<ENTER><ENTER>cVGA<ENTER><ENTER>'):
            self.press(key)
        shot = self.page.send('Page.captureScreenshot', {'format': 'png'})
        with open(ARGS.screenshot, 'wb') as f:
            f.write(base64.b64decode(shot['data']))


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--site', required=True, help='the built page folder')
    parser.add_argument('--quillfen', required=True, help='a native quillfen for the reference runs')
    parser.add_argument('--data', required=True, help='the sample data directory the page bundles')
    parser.add_argument('--chromium', default='chromium')
    parser.add_argument('--screenshot', help='write a picture of the page here')
    ARGS, rest = parser.parse_known_args()
    if shutil.which(ARGS.chromium) is None:
        print('SKIP: no %s to run the page in (scripts/deps.sh installs Debian\'s chromium)' % ARGS.chromium)
        return 77
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())
