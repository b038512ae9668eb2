// The page's side of the game, run before it starts: its command line from the page's address,
// the data folder kept in the browser's IndexedDB, the leaderboard's settings, full screen and
// sound on the first touch, and the phone's keyboard for typed text.
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);

  // The address's flags are the command line's options, read by the game's own parser:
  // ?autoplay=1&seed=7 is --autoplay --seed 7.
  const switches = ['autoplay'];
  const valued = ['seed', 'lang', 'start-wave', 'waves', 'build', 'policy', 'scene'];
  const args = [];
  for (const name of switches) {
    const v = params.get(name);
    if (v !== null && v !== '0' && v !== 'false') args.push('--' + name);
  }
  for (const name of valued) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  }
  Module['arguments'] = args;
  Module['canvas'] = document.getElementById('canvas');

  function showNotice(text) {
    const n = document.getElementById('notice');
    if (!n) return;
    n.textContent = text;
    n.hidden = false;
    setTimeout(() => { n.hidden = true; }, 8000);
  }
  // The game's lines go to the console, where tests and players can read them.
  Module['print'] = (text) => console.log(text);
  Module['printErr'] = (text) => console.warn(text);

  // The data folder (SDL's folder for the game's files) lives in IndexedDB. It is read before
  // the game starts; every durable write the game makes is flushed back. When the browser
  // refuses the storage, the game says so once and plays on in memory; if what was saved
  // could not even be read, nothing is ever written back over it.
  const saveRoot = '/libsdl';
  let loaded = false;
  let refused = false;
  let syncing = false;
  let again = false;
  function refuse(err) {
    if (refused) return;
    refused = true;
    console.warn('spellwave: the browser keeps no progress here: ' + err);
    showNotice('This browser does not keep the game\'s progress here (private mode, or no ' +
               'room left). The game plays on, but what is won now is not kept.');
  }
  function flush() {
    if (!loaded || refused) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) refuse(err && err.message ? err.message : err);
      if (again) {
        again = false;
        flush();
      }
    });
  }
  Module['spellwaveFlush'] = flush;
  Module['spellwaveFlushing'] = () => syncing || again;

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(() => {
    FS.mkdir(saveRoot);
    try {
      FS.mount(IDBFS, {}, saveRoot);
    } catch (e) {
      refuse(e);
      return;
    }
    addRunDependency('spellwave-save');
    FS.syncfs(true, (err) => {
      if (err) refuse(err && err.message ? err.message : err);
      else loaded = true;
      removeRunDependency('spellwave-save');
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  });

  // The leaderboard: leaderboard.json beside the page ({"url", "board_id", "api_key"}), and
  // the address's leaderboard, board and key over it. They reach the game as the environment
  // the desktop game reads them from.
  Module['preRun'].push(() => {
    addRunDependency('spellwave-leaderboard');
    const apply = (settings) => {
      const url = params.get('leaderboard') || settings.url;
      const board = params.get('board') || settings.board_id;
      const key = params.get('key') || settings.api_key;
      if (url) ENV['SPELLWAVE_LEADERBOARD_URL'] = String(url);
      if (board !== undefined && board !== null) ENV['SPELLWAVE_LEADERBOARD_BOARD'] = String(board);
      if (key) ENV['SPELLWAVE_LEADERBOARD_KEY'] = String(key);
    };
    fetch('leaderboard.json', {cache: 'no-cache'})
      .then((r) => (r.ok ? r.json() : {}))
      .catch(() => ({}))
      .then((s) => apply(s && typeof s === 'object' ? s : {}))
      .finally(() => removeRunDependency('spellwave-leaderboard'));
  });

  Module['onRuntimeInitialized'] = () => {
    const l = document.getElementById('loading');
    if (l) l.remove();
  };

  // Sound may start only after a touch or a key; a phone goes full screen (and sideways, where
  // it lets a page ask) on the first tap.
  function firstGesture(e) {
    const audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
    if (e.type === 'touchend' && !document.fullscreenElement) {
      const root = document.documentElement;
      const full = root.requestFullscreen || root.webkitRequestFullscreen;
      if (full) {
        Promise.resolve(full.call(root, {navigationUI: 'hide'}))
          .then(() => screen.orientation && screen.orientation.lock &&
                screen.orientation.lock('landscape'))
          .catch(() => {});
      }
    }
    if (audio && audio.state === 'running' && document.fullscreenElement) {
      for (const t of ['touchend', 'keydown', 'mousedown'])
        window.removeEventListener(t, firstGesture, true);
    }
  }
  for (const t of ['touchend', 'keydown', 'mousedown'])
    window.addEventListener(t, firstGesture, true);

  // Text the game asks for (the name on the board) is typed on a phone's own keyboard, into a
  // field of the page that a tap focuses; what a real keyboard types reaches the game as keys.
  const typing = document.getElementById('typing');
  let typingWanted = false;
  let realKey = '';
  Module['spellwaveTextInput'] = (on) => {
    typingWanted = on;
    if (!typing) return;
    if (on) typing.focus({preventScroll: true});
    else typing.blur();
  };
  if (typing) {
    window.addEventListener('touchend', () => {
      if (typingWanted && document.activeElement !== typing) typing.focus({preventScroll: true});
    }, true);
    typing.addEventListener('keydown', (e) => {
      realKey = e.key && e.key !== 'Unidentified' && e.key !== 'Process' ? e.key : '';
    });
    typing.addEventListener('input', (e) => {
      const key = realKey;
      realKey = '';
      typing.value = '';
      // A key the game's window saw itself is not handed over twice.
      if (key.length === 1 || key === 'Backspace' || key === 'Enter') return;
      if (e.inputType === 'deleteContentBackward')
        Module.ccall('spellwave_backspace', null, [], []);
      else if (e.data)
        Module.ccall('spellwave_typed', null, ['string'], [e.data]);
    });
  }

  // What is still being written goes to IndexedDB as the page is left.
  window.addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flush();
  });
})();
