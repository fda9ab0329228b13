// The page's side of the browser build: draws the draw lists the program hands over on
// the canvas, forwards pointer, key and text events, keeps the data folder in IndexedDB,
// runs fetch transfers and plays sounds with Web Audio.
'use strict';
(function () {
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d');
  const field = document.getElementById('field');
  const dataRoot = '/data';
  const dataDir = '/data/marvindo2';
  const textFont = '"Andika", "Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif';
  const stats = { started: performance.now(), firstFrame: 0, frames: 0, frameMs: [], screen: '' };
  window.marvindoStats = stats;

  // --- drawing ---------------------------------------------------------------------
  let map = { s: 1, x: 0, y: 0 };
  const images = new Map();   // picture file -> HTMLImageElement (null while loading)
  const reported = new Set();
  const layouts = new Map();  // text layout key -> { lines, size, widths, lineH }
  let layoutsUsed = 0;

  function rgba(r, g, b, a, fade) { return `rgba(${r},${g},${b},${(a / 255) * fade})`; }

  function isImageFile(p) { return /\.(png|jpe?g|svg|bmp|gif|webp)$/i.test(p); }

  function image(file) {
    if (images.has(file)) return images.get(file);
    images.set(file, null);
    try {
      const bytes = Module.FS.readFile('/designs/' + file);
      const type = file.endsWith('.svg') ? 'image/svg+xml' : file.endsWith('.png') ? 'image/png' : 'image/jpeg';
      const img = new Image();
      img.onload = () => images.set(file, img);
      img.src = URL.createObjectURL(new Blob([bytes], { type }));
    } catch (e) {
      if (!reported.has(file)) { reported.add(file); console.error('marvindo: no picture file ' + file); }
    }
    return null;
  }

  function font(size, bold) { return `${bold ? 'bold ' : ''}${size}px ${textFont}`; }

  // Words wrapped to the width and shrunk (by tenths, to half the size) until they fit,
  // as the window's renderer does; a field's text keeps its size.
  function layout(text, px, maxW, maxH, bold, singleLine, keepEnd) {
    const key = `${px}|${maxW | 0}|${maxH | 0}|${bold}|${singleLine}|${keepEnd}|${text}`;
    let l = layouts.get(key);
    if (l) return l;
    let size = Math.max(6, px);
    for (;;) {
      ctx.font = font(size, bold);
      const lineH = size * 1.22;
      const space = ctx.measureText(' ').width;
      const paragraphs = text.split('\n');
      const lines = [], widths = [];
      let tooWide = false;
      for (const p of paragraphs) {
        if (singleLine) { lines.push(p); widths.push(ctx.measureText(p).width); continue; }
        let line = '', w = 0;
        for (const word of p.split(' ').filter((x) => x.length)) {
          const ww = ctx.measureText(word).width;
          if (line && w + space + ww > maxW) { lines.push(line); widths.push(w); line = ''; w = 0; }
          line = line ? line + ' ' + word : word;
          w = line === word ? ww : w + space + ww;
        }
        lines.push(line); widths.push(w);
      }
      for (const w of widths) if (w > maxW) tooWide = true;
      const fits = !tooWide && lines.length * lineH <= Math.max(maxH, lineH);
      if (fits || keepEnd || size <= Math.max(6, px / 2)) { l = { lines, widths, size, lineH }; break; }
      size = Math.max(6, Math.floor(size * 0.9));
    }
    if (layouts.size > 4000) layouts.clear();
    layouts.set(key, l);
    return l;
  }

  function roundRect(x, y, w, h, r) {
    r = Math.max(0, Math.min(r, w / 2, h / 2));
    ctx.beginPath();
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
  }

  const front = {
    begin(width, height, s, ox, oy) {
      map = { s, x: ox, y: oy };
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = 'rgb(16,24,48)';  // the letterbox
      ctx.fillRect(0, 0, width, height);
      ctx.fillStyle = '#fff';
      ctx.fillRect(ox, oy, 1280 * s, 800 * s);
      ctx.save();
      ctx.beginPath();
      ctx.rect(ox, oy, 1280 * s, 800 * s);
      ctx.clip();
      ctx.save();
    },
    clip(on, x, y, w, h) {
      ctx.restore();
      ctx.save();
      if (on) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.beginPath();
        ctx.rect(map.x + x * map.s, map.y + y * map.s, w * map.s, h * map.s);
        ctx.clip();
      }
    },
    // geometry: x y w h zoomX zoomY rotate fade; looks: r g b a radius border
    // br bg bb ba fontSize bold align singleLine keepEnd caret preserveAspect
    item(kind, g, k, words) {
      const s = map.s;
      const zx = g[4] > 0 ? g[4] : 1, zy = g[5] > 0 ? g[5] : 1, fade = g[7];
      // Drawn at its own size about its centre, then zoomed and turned there.
      const cx = map.x + (g[0] + g[2] / 2) * s, cy = map.y + (g[1] + g[3] / 2) * s;
      const w = (g[2] * s) / zx, h = (g[3] * s) / zy;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.translate(cx, cy);
      if (g[6]) ctx.rotate((g[6] * Math.PI) / 180);
      if (zx !== 1 || zy !== 1) ctx.scale(zx, zy);
      if (kind === 0) {
        const radius = k[4] * s, border = k[5] * s;
        if (k[3] > 0) {
          ctx.fillStyle = rgba(k[0], k[1], k[2], k[3], fade);
          if (radius > 0.5) { roundRect(-w / 2, -h / 2, w, h, radius); ctx.fill(); }
          else ctx.fillRect(-w / 2, -h / 2, w, h);
        }
        if (border > 0 && k[9] > 0) {
          ctx.strokeStyle = rgba(k[6], k[7], k[8], k[9], fade);
          ctx.lineWidth = border;
          roundRect(-w / 2 + border / 2, -h / 2 + border / 2, w - border, h - border, Math.max(0, radius - border / 2));
          ctx.stroke();
        }
      } else if (kind === 1) {
        ctx.globalAlpha = fade;
        if (isImageFile(words)) {
          const img = image(words);
          if (img) {
            let iw = w, ih = h;
            if (k[16] && img.naturalWidth && img.naturalHeight) {
              const a = img.naturalWidth / img.naturalHeight;
              if (w / h > a) iw = h * a; else ih = w / a;
            }
            ctx.drawImage(img, -iw / 2, -ih / 2, iw, ih);
          }
        } else {
          const side = Math.min(w, h);
          ctx.font = `${side * 0.82}px "Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif`;
          ctx.textAlign = 'center';
          ctx.textBaseline = 'middle';
          ctx.fillStyle = '#000';
          ctx.fillText(words, 0, side * 0.04);
        }
        ctx.globalAlpha = 1;
      } else {
        const px = Math.round(k[10] * s), align = k[12], keepEnd = !!k[14], caret = !!k[15];
        const l = words ? layout(words, px, w, h, !!k[11], !!k[13], keepEnd) : null;
        ctx.fillStyle = rgba(k[0], k[1], k[2], 255, fade);
        ctx.textBaseline = 'middle';
        let endX = align === 0 ? -w / 2 : align === 2 ? w / 2 : 0, endY = 0;
        const lineH = l ? l.lineH : px * 1.2;
        if (l) {
          ctx.font = font(l.size, !!k[11]);
          const total = l.lines.length * l.lineH;
          const caretRoom = 2 + Math.max(2, 3 * s);
          for (let i = 0; i < l.lines.length; ++i) {
            const lw = l.widths[i];
            let x = align === 0 ? -w / 2 : align === 2 ? w / 2 - lw : -lw / 2;
            if (keepEnd && lw + caretRoom > w) x = w / 2 - lw - caretRoom;
            const y = -total / 2 + l.lineH * (i + 0.5);
            ctx.textAlign = 'left';
            ctx.fillText(l.lines[i], x, y);
            endX = x + lw; endY = y;
          }
        }
        if (caret) ctx.fillRect(endX + 2, endY - lineH * 0.4, Math.max(2, 3 * s), lineH * 0.8);
      }
    },
    end() {
      ctx.restore();
      ctx.restore();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
    },
  };

  // --- data folder in IndexedDB -----------------------------------------------------
  let syncing = false, again = false;
  front.persist = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('marvindo: cannot keep the data folder in the browser storage: ' + err);
      else stats.persisted = (stats.persisted || 0) + 1;
      if (again) { again = false; front.persist(); }
    });
  };
  front.idle = () => !syncing && !again;

  function learnerFiles() {
    try { return Module.FS.readdir(dataDir).filter((n) => n.endsWith('.dat')); } catch (e) { return []; }
  }
  front.learnerFiles = learnerFiles;

  // The learner files as they are kept, name and bytes (for the tests).
  front.exportFiles = () => learnerFiles().map((name) => ({ name, bytes: Module.FS.readFile(dataDir + '/' + name) }));

  // The learner-files screen's exchange: an export is a download; an import comes from the
  // file picker, and the game takes the picked files on its next frame.
  front.offerFile = function (name, bytes) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    stats.offered = (stats.offered || []).concat([name]);
  };
  const picked = [];
  front.pickedFiles = () => picked;
  const picker = document.getElementById('import-file');
  let pickLimit = 0;
  front.pickFiles = function (limit) { pickLimit = limit; picker.value = ''; picker.click(); };
  // A file over the limit is passed on with its size only, not read.
  front.addPicked = async function (files) {
    for (const f of files) {
      const bytes = f.size > pickLimit && pickLimit > 0 ? new Uint8Array(0) : new Uint8Array(await f.arrayBuffer());
      picked.push({ name: f.name, size: f.size, bytes });
    }
  };
  picker.addEventListener('change', () => front.addPicked(Array.from(picker.files)));

  // --- HTTP through fetch ------------------------------------------------------------
  const transfers = new Map();
  let nextId = 1;
  front.httpStart = function (url, body, timeoutMs, maxBytes) {
    const id = nextId++;
    const t = { done: 0, status: 0, error: '', headers: '', body: new Uint8Array(0), abort: new AbortController() };
    transfers.set(id, t);
    const timer = setTimeout(() => { t.timedOut = true; t.abort.abort(); }, timeoutMs);
    const init = { method: body === null ? 'GET' : 'POST', signal: t.abort.signal, cache: 'no-store' };
    if (body !== null) {
      init.body = body;
      init.headers = { 'Content-Type': 'application/x-www-form-urlencoded' };
    }
    fetch(url, init).then(async (r) => {
      const lines = [`STATUS: HTTP/1.1 ${r.status} ${r.statusText}`];
      // Only headers the service exposes to other origins are visible here.
      r.headers.forEach((v, n) => lines.push(`${n.toUpperCase() === 'STATUS' ? 'STATUS' : n}: ${v}`));
      t.headers = lines.join('\n');
      t.status = r.status;
      const bytes = new Uint8Array(await r.arrayBuffer());
      if (bytes.length > maxBytes) t.error = `the reply is larger than ${maxBytes} bytes`;
      else t.body = bytes;
    }).catch((e) => {
      t.error = t.timedOut ? 'Timeout was reached' : "Couldn't connect to server";
      console.error('marvindo: a request failed in the browser: ' + e);
    }).finally(() => {
      clearTimeout(timer);
      t.done = 1;
      stats.http = (stats.http || []).concat([{ url, status: t.status, error: t.error, bytes: t.body.length }]);
    });
    return id;
  };
  front.httpState = (id) => (transfers.get(id) || { done: 1 }).done;
  front.httpPart = function (id, part) {
    const t = transfers.get(id);
    if (!t) return part === 1 ? 'the request was dropped' : '';
    return part === 0 ? String(t.status) : part === 1 ? t.error : t.headers;
  };
  front.httpBody = (id) => (transfers.get(id) || { body: new Uint8Array(0) }).body;
  front.httpDrop = function (id) {
    const t = transfers.get(id);
    if (t && !t.done) t.abort.abort();
    transfers.delete(id);
  };

  // --- sound -------------------------------------------------------------------------
  let audio = null;
  const buffers = new Map();  // url -> Promise<AudioBuffer|null>
  const playing = new Map();  // source -> AudioBufferSourceNode
  function audioContext() {
    if (!audio) { try { audio = new AudioContext(); } catch (e) { audio = null; } }
    return audio;
  }
  function bytesOf(url) {
    if (url.startsWith('designs/')) return Promise.resolve(Module.FS.readFile('/' + url).buffer);
    return fetch(url).then((r) => { if (!r.ok) throw new Error(r.status); return r.arrayBuffer(); });
  }
  const loaded = new Map();   // url -> 'loading' | 'ok' | 'missing' (for the page's tests)
  front.soundLoad = function (url) {
    if (buffers.has(url)) return buffers.get(url);
    const ac = audioContext();
    loaded.set(url, 'loading');
    const p = !ac ? Promise.resolve(null) : bytesOf(url).then((b) => ac.decodeAudioData(b)).then((buf) => {
      loaded.set(url, 'ok');
      return buf;
    }).catch(() => {
      loaded.set(url, 'missing');
      if (!reported.has(url)) { reported.add(url); console.error('marvindo: no sound file ' + url); }
      return null;
    });
    buffers.set(url, p);
    return p;
  };
  front.soundState = (url) => loaded.get(url) || 'not asked';
  // The last resort for a text the voice pack lacks: the browser's own voice, where it has one.
  function sayInstead(url, text) {
    if (!window.speechSynthesis || !window.SpeechSynthesisUtterance) return;
    console.error('marvindo: the voice pack has no ' + url + '; the browser says "' + text + '"');
    const u = new SpeechSynthesisUtterance(text);
    u.lang = 'en-US';
    u.rate = 0.85;
    speechSynthesis.cancel();
    speechSynthesis.speak(u);
  }
  // For the tests: every sound asked for so far, loaded and decoded, or missing.
  front.soundReport = async function () {
    const urls = Array.from(buffers.keys());
    const got = await Promise.all(urls.map((u) => buffers.get(u)));
    return { decoded: urls.filter((u, k) => got[k]), missing: urls.filter((u, k) => !got[k]) };
  };
  front.soundStop = function (source) {
    const n = playing.get(source);
    if (n) { try { n.stop(); } catch (e) {} playing.delete(source); }
  };
  front.soundPlay = function (source, url, fallback, text) {
    const ac = audioContext();
    if (!ac) return;
    front.soundStop(source);
    front.soundLoad(url).then((buf) => (buf || !fallback ? buf : front.soundLoad(fallback))).then((buf) => {
      if (!buf) {
        if (text) sayInstead(fallback || url, text);
        return;
      }
      const n = ac.createBufferSource();
      n.buffer = buf;
      n.connect(ac.destination);
      n.onended = () => { if (playing.get(source) === n) playing.delete(source); };
      playing.set(source, n);
      n.start();
    });
  };

  // --- input -------------------------------------------------------------------------
  let dpr = 1, activePointer = null;
  function at(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * dpr, (e.clientY - r.top) * dpr];
  }
  function unlockAudio() { const ac = audioContext(); if (ac && ac.state === 'suspended') ac.resume(); }
  // One pointer at a time, as the window takes the left mouse button or the first finger.
  canvas.addEventListener('pointerdown', (e) => {
    if (activePointer !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    activePointer = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    unlockAudio();
    Module._marvindo_pointer(0, ...at(e));
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerId === activePointer) Module._marvindo_pointer(1, ...at(e));
  });
  function up(e) {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    Module._marvindo_pointer(2, ...at(e));
  }
  canvas.addEventListener('pointerup', up);
  canvas.addEventListener('pointercancel', up);
  canvas.addEventListener('wheel', (e) => {
    const unit = e.deltaMode === 1 ? 100 / 3 : e.deltaMode === 2 ? 800 : 1;
    // A notch (100 pixels) scrolls 60 canvas pixels, as in the window.
    Module._marvindo_wheel(...at(e), e.deltaY * unit * 0.6);
    e.preventDefault();
  }, { passive: false });
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && !e.repeat) { Module._marvindo_key(0); e.preventDefault(); }
  });
  // The browser's back button is the back key: the page keeps one entry of its own.
  history.pushState({ marvindo: 1 }, '');
  window.addEventListener('popstate', () => { Module._marvindo_key(0); history.pushState({ marvindo: 1 }, ''); });

  // The text field over a focused name field: it opens phone keyboards; what is typed goes
  // to the game letter by letter and the field itself stays at a two-character mark.
  const mark = '\u200b\u200b';
  field.value = mark;
  field.addEventListener('input', () => {
    const v = field.value;
    if (v.length < mark.length || !v.startsWith(mark)) Module._marvindo_key(1);
    else if (v.length > mark.length) Module.ccall('marvindo_text', null, ['string'], [v.slice(mark.length)]);
    field.value = mark;
    field.setSelectionRange(mark.length, mark.length);
  });
  field.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') { Module._marvindo_key(2); e.preventDefault(); }
  });
  let fieldShown = false;
  function placeField(show) {
    if (show) {
      const q = (i) => Module._marvindo_field_rect(i) / dpr;
      Object.assign(field.style, { left: q(0) + 'px', top: q(1) + 'px', width: q(2) + 'px', height: q(3) + 'px' });
    }
    if (show === fieldShown) return;
    fieldShown = show;
    field.style.display = show ? 'block' : 'none';
    if (show) { field.value = mark; field.focus(); } else field.blur();
  }

  // --- frames ------------------------------------------------------------------------
  let last = 0;
  function frame(now) {
    dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr)), h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
    const dt = last ? (now - last) / 1000 : 0;
    last = now;
    const t0 = performance.now();
    const wantsText = Module._marvindo_frame(dt, w, h);
    const t1 = performance.now();
    placeField(!!wantsText);
    stats.frames++;
    stats.frameMs.push(t1 - t0);
    if (stats.frameMs.length > 600) stats.frameMs.shift();
    if (!stats.firstFrame) stats.firstFrame = t1 - stats.started;
    stats.screen = Module.UTF8ToString(Module._marvindo_screen());
    requestAnimationFrame(frame);
  }

  // --- installed app: offline cache and landscape -------------------------------------
  // A build waiting to take over does so while the game is still on its start screens or the chooser
  // (the page then reloads with the new build's files only); later it waits for the next visit.
  const startScreens = new Set(['', 'initial', 'intro', 'select_users']);
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    let reloading = false;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (stats.swControlled && !reloading) { reloading = true; location.reload(); }
      stats.swControlled = true;
    });
    stats.swControlled = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.register('sw.js').then((reg) => {
      const offer = (w) => { if (w && startScreens.has(stats.screen) && navigator.serviceWorker.controller) w.postMessage('take-over'); };
      offer(reg.waiting);
      reg.addEventListener('updatefound', () => {
        const w = reg.installing;
        if (w) w.addEventListener('statechange', () => { if (w.state === 'installed') offer(w); });
      });
    }).catch((e) => console.error('marvindo: the offline cache could not be set up: ' + e));
  }
  // In fullscreen or installed, the screen keeps to landscape where the browser allows it.
  function lockLandscape() {
    const installed = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    if (!(installed || document.fullscreenElement) || !screen.orientation || !screen.orientation.lock) return;
    screen.orientation.lock('landscape').then(() => { stats.locked = true; }, () => {});
  }
  document.addEventListener('fullscreenchange', lockLandscape);
  lockLandscape();

  function settingLines() {
    const q = new URLSearchParams(location.search);
    const lines = [];
    q.forEach((v, n) => lines.push(`${n}=${v}`));
    return lines.join('\n');
  }

  window.Module = {
    front,
    canvas,
    preRun: [() => {
      Module.FS.mkdir(dataRoot);
      Module.FS.mount(Module.FS.filesystems.IDBFS, {}, dataRoot);
      Module.addRunDependency('data-folder');
      Module.FS.syncfs(true, (err) => {
        if (err) console.error('marvindo: cannot read the browser storage: ' + err);
        Module.removeRunDependency('data-folder');
      });
    }],
    onRuntimeInitialized: async () => {
      try {
        const faces = [new FontFace('Andika', 'url(fonts/Andika-Regular.woff2)'),
                       new FontFace('Andika', 'url(fonts/Andika-Bold.woff2)', { weight: 'bold' })];
        for (const f of await Promise.all(faces.map((f) => f.load()))) document.fonts.add(f);
      } catch (e) { console.error('marvindo: the text font did not load: ' + e); }
      if (!Module.ccall('marvindo_start', 'number', ['string'], [settingLines()])) {
        console.error('marvindo: the program did not start');
        return;
      }
      requestAnimationFrame(frame);
    },
  };
})();
