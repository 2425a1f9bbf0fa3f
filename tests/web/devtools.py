"""A small client of Chromium's DevTools protocol over --remote-debugging-pipe (no WebSocket, no
browser download: Debian's chromium), and a local web server for a built page."""
import functools
import http.server
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

CHROMIUM_FLAGS = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--remote-debugging-pipe',
]


class DevToolsError(Exception):
    pass


class Browser:
    """Chromium started on a new, empty profile; commands go to fd 3, answers come from fd 4."""

    def __init__(self, chromium='chromium', window=(1024, 768)):
        self.profile = tempfile.mkdtemp(prefix='quillfen-chromium-')
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        flags = CHROMIUM_FLAGS + ['--user-data-dir=' + self.profile, '--window-size=%d,%d' % window]
        if os.geteuid() == 0:
            flags.append('--no-sandbox')  # Chromium refuses to run as root inside its sandbox

        def pipes_as_3_and_4():
            # Out of the way first, so that neither lands on the other.
            reading, writing = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = subprocess.Popen([chromium] + flags + ['about:blank'], preexec_fn=pipes_as_3_and_4,
                                        pass_fds=(3, 4),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next_id = 0
        self._answers = {}
        self._events = queue.Queue()
        self._lock = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b''
        while True:
            chunk = os.read(self._from_browser, 65536)
            if not chunk:
                with self._lock:
                    self._answers[None] = 'closed'
                    self._lock.notify_all()
                return
            pending += chunk
            while b'\0' in pending:
                raw, pending = pending.split(b'\0', 1)
                message = json.loads(raw)
                if 'id' in message:
                    with self._lock:
                        self._answers[message['id']] = message
                        self._lock.notify_all()
                else:
                    self._events.put(message)

    def send(self, method, params=None, session=None, timeout=30):
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {'id': ident, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        os.write(self._to_browser, json.dumps(message).encode() + b'\0')
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                if None in self._answers:
                    raise DevToolsError('the browser went away during ' + method)
                left = deadline - time.monotonic()
                if left <= 0:
                    raise DevToolsError('no answer to ' + method)
                self._lock.wait(left)
            answer = self._answers.pop(ident)
        if 'error' in answer:
            raise DevToolsError('%s: %s' % (method, answer['error'].get('message')))
        return answer.get('result', {})

    def events(self):
        """Every event that came since the last call."""
        out = []
        while True:
            try:
                out.append(self._events.get_nowait())
            except queue.Empty:
                return out

    def new_page(self):
        target = self.send('Target.createTarget', {'url': 'about:blank'})['targetId']
        session = self.send('Target.attachToTarget', {'targetId': target, 'flatten': True})['sessionId']
        return Page(self, session)

    def close(self):
        try:
            self.send('Browser.close', timeout=5)
        except DevToolsError:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session
        self.send('Page.enable')
        self.send('Runtime.enable')

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=30):
        result = self.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': True}, timeout)
        if 'exceptionDetails' in result:
            raise DevToolsError('%s: %s' % (expression, result['exceptionDetails'].get('text')))
        return result['result'].get('value')

    def wait_for(self, expression, timeout=30, interval=0.01):
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError('still false after %ss: %s' % (timeout, expression))
            time.sleep(interval)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server:
    """Serves folder on 127.0.0.1, on a free port."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
