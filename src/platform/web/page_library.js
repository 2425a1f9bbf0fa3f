// The page's side of the web back end: each call goes to the page object the page gave the
// program when it started it (Module.page, see web/page.js).
mergeInto(LibraryManager.library, {
  qf_page_start: function (glyphs) {
    Module['page'].start(Array.from(HEAPU32.subarray(glyphs >> 2, (glyphs >> 2) + 256)));
  },
  qf_page_draw: function (cells, row, col, visible, block) {
    Module['page'].draw(HEAPU8.slice(cells, cells + 4000), row, col, visible !== 0, block !== 0);
  },
  qf_page_input: function () {
    return Module['page'].nextInput();
  },
  qf_page_wait__deps: ['$Asyncify'],
  qf_page_wait: function (milliseconds, forKey) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].wait(milliseconds, forKey !== 0, wakeUp);
    });
  },
  qf_page_yield__deps: ['$Asyncify'],
  qf_page_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].yieldTurn(wakeUp);
    });
  },
  qf_page_now: function () {
    return performance.now();
  },
  qf_page_take_paste: function () {
    return allocateUTF8(Module['page'].takePaste());
  },
  qf_page_tone: function (hz, seconds) {
    Module['page'].tone(hz, seconds);
  },
  qf_page_bell: function () {
    Module['page'].bell();
  },
  qf_page_download: function (name, bytes, size) {
    Module['page'].download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },
});
