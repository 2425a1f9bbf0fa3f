// The page around the program: draws its 80 x 25 cells on the canvas with the PC's 8 x 16 font,
// collects keys, clicks and pastes for it, sounds its tones, offers its reports as downloads,
// and starts it again, on the sample data or on a folder the user opens.
'use strict';

(function () {
  const COLUMNS = 80, ROWS = 25, CELL_WIDTH = 8, CELL_HEIGHT = 16;
  const WIDTH = COLUMNS * CELL_WIDTH, HEIGHT = ROWS * CELL_HEIGHT;
  const PC_COLOURS = [
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
  ];
  // The input kinds of platform/web/page_calls.h.
  const BYTE = 1, CHARACTER = 2, EXTENDED = 3, BREAK = 4, CLICK = 5, WHEEL = 6, PASTE = 7;
  const VALUE_BITS = 1 << 21, REPEAT_BIT = 1 << 25;
  const SCAN = { F1: 59, Home: 71, Up: 72, PgUp: 73, Left: 75, Right: 77, End: 79, Down: 80, PgDn: 81, Ins: 82, Del: 83 };
  const NAMED_KEYS = {
    Enter: [BYTE, 13], Escape: [BYTE, 27], Backspace: [BYTE, 8], Tab: [BYTE, 9],
    ArrowUp: [EXTENDED, SCAN.Up], ArrowDown: [EXTENDED, SCAN.Down], ArrowLeft: [EXTENDED, SCAN.Left],
    ArrowRight: [EXTENDED, SCAN.Right], Home: [EXTENDED, SCAN.Home], End: [EXTENDED, SCAN.End],
    PageUp: [EXTENDED, SCAN.PgUp], PageDown: [EXTENDED, SCAN.PgDn], Insert: [EXTENDED, SCAN.Ins],
    Delete: [EXTENDED, SCAN.Del],
  };
  for (let n = 1; n <= 10; ++n) NAMED_KEYS['F' + n] = [EXTENDED, SCAN.F1 + n - 1];
  // Where the bundled sample data is in the program's file system, and where an opened folder goes.
  const SAMPLE_FOLDER = '/sample', OPENED_FOLDER = '/opened';

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const cursorBox = document.getElementById('cursor');
  const screenText = document.getElementById('screen-text');
  const statusLine = document.getElementById('status');
  const endedBox = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const soundSwitch = document.getElementById('sound');
  const folderInput = document.getElementById('folder');
  const image = context.createImageData(WIDTH, HEIGHT);
  const pixels = new Uint32Array(image.data.buffer);
  // Canvas pixels are bytes R, G, B, A in memory: as a little-endian word, A B G R.
  const colourWords = PC_COLOURS.map((rgb) => (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0);

  let fontBits = null;  // 256 glyphs of 16 bytes, leftmost pixel in the top bit
  let glyphs = [];      // the Unicode character of each code page byte
  let run = null;       // the program now running: its input and its wait
  let openedFiles = null;  // [name, bytes] of the folder the user opened, or null for the sample
  let audio = null;
  let toneEnd = 0;
  let scale = 1;

  // What a test or a screen reader can read: the screen as the page last drew it.
  const shown = { cells: new Uint8Array(COLUMNS * ROWS * 2), row: 1, col: 1, visible: false, block: false };

  function newRun() {
    return { inputs: [], waiting: null, waits: 0, ended: false, status: null, errors: [], pastes: [], inputAt: null, answer: null };
  }

  // --- drawing ---

  function drawCell(index, ch, attr) {
    const fore = colourWords[attr & 15], back = colourWords[attr >> 4];
    const x0 = (index % COLUMNS) * CELL_WIDTH, y0 = Math.floor(index / COLUMNS) * CELL_HEIGHT;
    for (let y = 0; y < CELL_HEIGHT; ++y) {
      const bits = fontBits[ch * CELL_HEIGHT + y];
      let at = (y0 + y) * WIDTH + x0;
      for (let x = 0; x < CELL_WIDTH; ++x) pixels[at++] = (bits & (0x80 >> x)) ? fore : back;
    }
  }

  function draw(cells, row, col, visible, block) {
    let changed = false;
    for (let i = 0; i < COLUMNS * ROWS; ++i) {
      const ch = cells[2 * i], attr = cells[2 * i + 1];
      if (ch === shown.cells[2 * i] && attr === shown.cells[2 * i + 1] && !shown.fresh) continue;
      drawCell(i, ch, attr);
      changed = true;
    }
    shown.fresh = false;
    shown.cells.set(cells);
    if (changed) {
      context.putImageData(image, 0, 0);
      screenText.textContent = screenLines().join('\n');
    }
    Object.assign(shown, { row, col, visible, block });
    placeCursor();
  }

  function placeCursor() {
    const col = Math.min(shown.col, COLUMNS);
    cursorBox.style.display = shown.visible ? 'block' : 'none';
    const attr = shown.cells[2 * ((shown.row - 1) * COLUMNS + col - 1) + 1];
    cursorBox.style.background = '#' + PC_COLOURS[attr & 15].toString(16).padStart(6, '0');
    // The PC's underline cursor covers two lines near the foot of the cell; the block all of it.
    const top = shown.block ? 0 : CELL_HEIGHT - 3;
    const height = shown.block ? CELL_HEIGHT : 2;
    cursorBox.style.left = (col - 1) * CELL_WIDTH * scale + 'px';
    cursorBox.style.top = ((shown.row - 1) * CELL_HEIGHT + top) * scale + 'px';
    cursorBox.style.width = CELL_WIDTH * scale + 'px';
    cursorBox.style.height = height * scale + 'px';
  }

  function screenLines() {
    const lines = [];
    for (let r = 0; r < ROWS; ++r) {
      let line = '';
      for (let c = 0; c < COLUMNS; ++c) line += String.fromCodePoint(glyphs[shown.cells[2 * (r * COLUMNS + c)]]);
      lines.push(line);
    }
    return lines;
  }

  // Whole multiples of 640 x 400 that fit the window; a smaller window gets the screen smaller.
  function fitScreen() {
    const room = document.getElementById('stage').clientWidth - 16;
    const height = window.innerHeight - document.querySelector('header').offsetHeight - 24;
    const fit = Math.min(room / WIDTH, height / HEIGHT);
    scale = fit >= 1 ? Math.floor(fit) : Math.max(fit, 0.25);
    canvas.classList.toggle('crisp', fit >= 1);
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = HEIGHT * scale + 'px';
    const notice = 'The window is smaller than the screen (640 x 400): it is shown smaller.';
    if (fit < 1) say(notice);
    else if (statusLine.textContent === notice) say('');
    placeCursor();
  }

  // --- sound ---

  function wakeAudio() {
    if (!audio && window.AudioContext) audio = new AudioContext();
    if (audio && audio.state === 'suspended') audio.resume();
  }

  function tone(hz, seconds) {
    if (!soundSwitch.checked || !audio || audio.state !== 'running' || !(hz > 0) || !(seconds > 0)) return;
    const start = Math.max(audio.currentTime, toneEnd);
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = Math.min(hz, audio.sampleRate / 2);
    gain.gain.value = 0.05;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(start + seconds);
    toneEnd = start + seconds;
  }

  // --- input ---

  function send(kind, value, repeat) {
    if (!run || run.ended) return;
    run.inputs.push(kind * VALUE_BITS + value + (repeat ? REPEAT_BIT : 0));
    run.inputAt = performance.now();
    run.answer = null;
    if (run.waiting) run.waiting.wake();
  }

  function inControl(target) {
    return target instanceof HTMLElement && target !== canvas && target.closest('header, #ended, details') !== null;
  }

  function onKeyDown(event) {
    wakeAudio();
    if (inControl(event.target) || !run || run.ended) return;
    const key = event.key;
    if (event.ctrlKey && !event.altKey && !event.metaKey && (key === 'c' || key === 'C')) {
      // The break key, unless there is text to copy.
      if (String(window.getSelection())) return;
      event.preventDefault();
      send(BREAK, 0);
      return;
    }
    // Alt+1 ... Alt+0 stand in for F1 ... F10.
    const digit = /^Digit([0-9])$/.exec(event.code);
    if (event.altKey && !event.ctrlKey && digit) {
      event.preventDefault();
      send(EXTENDED, SCAN.F1 + (digit[1] === '0' ? 9 : Number(digit[1]) - 1), event.repeat);
      return;
    }
    const named = NAMED_KEYS[key];
    if (named && !event.ctrlKey && !event.metaKey && !event.altKey) {
      event.preventDefault();
      send(named[0], named[1], event.repeat);
      return;
    }
    // A character; AltGr comes as Ctrl and Alt together. Other shortcuts stay the browser's.
    if ([...key].length === 1 && !event.metaKey && event.ctrlKey === event.altKey) {
      event.preventDefault();
      send(CHARACTER, key.codePointAt(0), event.repeat);
    }
  }

  function onPaste(event) {
    if (inControl(event.target) || !run || run.ended) return;
    event.preventDefault();
    run.pastes.push(event.clipboardData.getData('text/plain'));
    send(PASTE, 0);
  }

  function cellAt(event) {
    const box = canvas.getBoundingClientRect();
    return {
      row: Math.floor(((event.clientY - box.top) / box.height) * ROWS) + 1,
      col: Math.floor(((event.clientX - box.left) / box.width) * COLUMNS) + 1,
    };
  }

  function onClick(event) {
    wakeAudio();
    canvas.focus();
    const cell = cellAt(event);
    if (cell.row === 1 && cell.col >= 1 && cell.col <= COLUMNS) send(CLICK, cell.col);
  }

  function onWheel(event) {
    event.preventDefault();
    if (event.deltaY !== 0) send(WHEEL, event.deltaY < 0 ? 0 : 1);
  }

  // --- the program's side (platform/web/page_library.js calls these) ---

  function pageFor(thisRun) {
    return {
      start(table) { glyphs = table; },
      draw(cells, row, col, visible, block) {
        if (run !== thisRun) return;
        if (window.quillfen.firstDraw === null) window.quillfen.firstDraw = performance.now();
        draw(cells, row, col, visible, block);
      },
      nextInput() { return thisRun.inputs.length > 0 ? thisRun.inputs.shift() : -1; },
      takePaste() { return thisRun.pastes.length > 0 ? thisRun.pastes.shift() : ''; },
      wait(milliseconds, forKey, wakeUp) {
        let timer = null;
        const waiting = {
          forKey,
          wake() {
            if (thisRun.waiting !== waiting) return;
            thisRun.waiting = null;
            if (timer !== null) clearTimeout(timer);
            if (!thisRun.ended) wakeUp();
          },
        };
        thisRun.waiting = waiting;
        ++thisRun.waits;
        if (thisRun.answer === null && thisRun.inputAt !== null) thisRun.answer = performance.now() - thisRun.inputAt;
        if (thisRun.inputs.length > 0) milliseconds = 0;
        if (milliseconds >= 0) timer = setTimeout(waiting.wake, milliseconds);
      },
      // A message comes back after the browser has had a turn, even in a hidden tab.
      yieldTurn(wakeUp) {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { if (!thisRun.ended) wakeUp(); };
        channel.port2.postMessage(0);
      },
      tone(hz, seconds) { tone(hz, seconds); },
      bell() { tone(800, 0.15); },
      download(name, bytes) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=utf-8' }));
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        say('Report downloaded as ' + name + '.');
        window.quillfen.downloads.push({ name, bytes });
      },
    };
  }

  // --- starting and ending ---

  function say(text) { statusLine.textContent = text; }

  function ended(thisRun, status, reason) {
    if (thisRun.ended) return;
    thisRun.ended = true;
    thisRun.status = status;
    if (thisRun.waiting) thisRun.waiting = null;
    if (run !== thisRun) return;
    let text;
    if (reason) text = 'Quillfen stopped: ' + reason + '.';
    else if (status === 0) text = 'Quillfen has ended (F10).';
    else if (status === 130) text = 'Quillfen was ended with Ctrl-C.';
    else text = 'Quillfen stopped: ' + (thisRun.errors.join(' ') || 'status ' + status) + '.';
    endedText.textContent = text;
    endedBox.classList.add('shown');
    document.getElementById('again').focus();
  }

  function start() {
    if (run) ended(run, null, null);  // the old run is left where it waits, never woken
    const thisRun = newRun();
    run = thisRun;
    endedBox.classList.remove('shown');
    shown.fresh = true;
    const files = openedFiles;
    createQuillfen({
      arguments: [files ? OPENED_FOLDER : SAMPLE_FOLDER],
      page: pageFor(thisRun),
      preRun: [(module) => {
        // ?scan=portable (or simd128, or quillfen.scanPath) chooses the scan's path, for comparing them.
        const scan = window.quillfen.scanPath || new URLSearchParams(location.search).get('scan');
        if (scan) module.ENV.QUILLFEN_SCAN_PATH = scan;
        if (!files) return;
        module.FS.mkdir(OPENED_FOLDER);
        for (const [name, bytes] of files) module.FS.writeFile(OPENED_FOLDER + '/' + name, bytes, { canOwn: true });
      }],
      print: (line) => console.log(line),
      printErr: (line) => { thisRun.errors.push(line.replace(/^quillfen: /, '')); console.warn(line); },
      onExit: (status) => ended(thisRun, status, null),
      onAbort: (what) => ended(thisRun, 1, 'the program failed (' + what + ')'),
    }).catch((error) => ended(thisRun, 1, String(error)));
    canvas.focus();
  }

  // The files at the top of the folder the user picked; the program finds them in any case.
  async function openFolder() {
    const picked = Array.from(folderInput.files).filter((file) => file.webkitRelativePath.split('/').length === 2);
    if (picked.length === 0) {
      say('That folder holds no files.');
      return;
    }
    say('Reading ' + picked.length + ' files...');
    openedFiles = await Promise.all(picked.map(async (file) => [file.name, new Uint8Array(await file.arrayBuffer())]));
    say('Started on the folder ' + folderInput.files[0].webkitRelativePath.split('/')[0] + '.');
    folderInput.value = '';
    start();
  }

  window.quillfen = {
    downloads: [],
    // Milliseconds from the page's start to the program's first screen, and from the last input
    // to the program's next wait: for the benchmarks.
    firstDraw: null,
    scanPath: null,
    answer() { return run ? run.answer : null; },
    // The screen as the program's snapshots give it, for tests.
    screen() {
      const text = screenLines();
      const attr = [];
      for (let r = 0; r < ROWS; ++r) {
        let hex = '';
        for (let c = 0; c < COLUMNS; ++c) hex += shown.cells[2 * (r * COLUMNS + c) + 1].toString(16).padStart(2, '0');
        attr.push(hex);
      }
      return { text, attr, cursor: [shown.row, shown.col], cursor_visible: shown.visible, cursor_block: shown.block };
    },
    // Whether the program waits (for a key, or in a pause a key ends) with no input left to take,
    // and how many times it has begun to wait; its exit status once it ended.
    waiting() { return !!(run && run.waiting && run.inputs.length === 0); },
    waitingForKey() { return !!(run && run.waiting && run.waiting.forKey && run.inputs.length === 0); },
    waits() { return run ? run.waits : 0; },
    endedText() { return endedBox.classList.contains('shown') ? endedText.textContent : null; },
    status() { return run && run.ended ? run.status : null; },
    start,
  };

  async function boot() {
    const response = await fetch('font.bin');
    fontBits = new Uint8Array(await response.arrayBuffer());
    fitScreen();
    start();
  }

  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('paste', onPaste);
  canvas.addEventListener('mousedown', onClick);
  canvas.addEventListener('wheel', onWheel, { passive: false });
  window.addEventListener('resize', fitScreen);
  document.getElementById('again').addEventListener('click', start);
  document.getElementById('open-folder').addEventListener('click', () => folderInput.click());
  folderInput.addEventListener('change', () => { openFolder(); });
  boot().catch((error) => say('The page could not start: ' + error));
})();
