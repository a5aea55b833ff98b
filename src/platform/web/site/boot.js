// The page's side of the web backend: window.StenwaldWeb, whose methods web_library.js calls,
// and the start-up. While index.html's splash shows the bytes loaded, the page loads in
// parallel (each named by its content hash, see tools/website/make_site.py) the three Roboto
// faces, site.json (files, hashes, picture sizes, the text files), the app (stenwald.js and
// its wasm, compiled as it arrives) and the documents folder (IndexedDB); then it starts the
// app and drives it from animation frames, only while something is due or changed.
// window.stenwald is the page's test and tool surface: dump(), ready, firstFrameAt, ...
'use strict';

(function () {
  const FACE = { thin: 100, regular: 400, bold: 700 };
  // Roboto's OS/2 typographic ascent and descent (units per em 2048): the desktop lays lines
  // out with them, a line being ascent + descent rounded up to a whole pixel.
  const ASCENT = 2146 / 2048, DESCENT = 555 / 2048;
  const MAX_TEXT_LAYOUTS = 4096;
  const IMAGE_CACHE_BYTES = 192 * 1024 * 1024;
  const DB_NAME = 'stenwald', DB_STORE = 'documents';

  const canvas = document.getElementById('stage');
  const overlay = document.getElementById('overlay');
  const ctx = canvas.getContext('2d', { alpha: false });
  const measureCtx = document.createElement('canvas').getContext('2d');

  function weightOf(font) {
    const f = (font || '').toLowerCase();
    if (f.endsWith('thin')) return FACE.thin;
    if (f.endsWith('bold')) return FACE.bold;
    return FACE.regular;
  }
  function rgba(r, g, b, a) {
    const c = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return `rgba(${c(r)},${c(g)},${c(b)},${Math.min(1, Math.max(0, a))})`;
  }

  // --- text layout, as the desktop's: a text of a fractional size is laid out at the nearest
  // whole pixel size and scaled by the small remaining factor; lines wrap at spaces and after
  // hyphens, a word longer than the width is broken inside it. No-break spaces (U+00A0,
  // U+2007, U+202F, U+FEFF) do not wrap, as on the desktop.
  const SPACE = '[\\t\\n\\v\\f\\r \\u1680\\u2000-\\u2006\\u2008-\\u200a\\u2028\\u2029\\u205f\\u3000]';
  const NOT_SPACE = SPACE.replace('[', '[^');
  const PIECES = new RegExp(`${NOT_SPACE.replace(']', '-]')}*-(?=\\p{L})|${NOT_SPACE}*${SPACE}+|${NOT_SPACE}+`, 'gu');
  const TRAILING = new RegExp(`${SPACE}+$`, 'u');
  const trimSpaces = (t) => t.replace(TRAILING, '');
  const layouts = new Map();
  function layOut(text, font, size, wrapWidth, boxHeight, align) {
    const key = `${font}\x1f${size}\x1f${wrapWidth}\x1f${boxHeight}\x1f${align}\x1f${text}`;
    let laid = layouts.get(key);
    if (laid) return laid;
    if (layouts.size >= MAX_TEXT_LAYOUTS) layouts.clear();
    const px = Math.max(1, Math.round(size));
    const k = size > 0 ? size / px : 1;
    const fontCss = `${weightOf(font)} ${px}px Roboto`;
    measureCtx.font = fontCss;
    const width = (s) => measureCtx.measureText(s).width;
    const lineHeight = Math.ceil((ASCENT + DESCENT) * px - 1e-9);
    const wrap = wrapWidth > 0 ? wrapWidth / k : 0;
    // Lines as {text, soft}: soft when the line ends at a wrap, whose trailing spaces hang
    // past the width and do not count (the desktop counts them at the end of a paragraph).
    const lines = [];
    for (const paragraph of text.split('\n')) {
      if (!wrap) {
        lines.push({ text: paragraph, soft: false });
        continue;
      }
      // Break opportunities: after a run of spaces, after a hyphen before a letter.
      const pieces = paragraph.match(PIECES) || [''];
      let line = '';
      for (const piece of pieces) {
        const candidate = line + piece;
        if (line !== '' && width(trimSpaces(candidate)) > wrap + 1e-6) {
          lines.push({ text: line, soft: true });
          line = '';
        }
        if (line === '' && width(trimSpaces(piece)) > wrap + 1e-6) {
          // A word wider than the line: broken after the last character that fits.
          let rest = piece;
          while (width(trimSpaces(rest)) > wrap + 1e-6) {
            let n = 1;
            while (n < rest.length && width(rest.slice(0, n + 1)) <= wrap + 1e-6) ++n;
            lines.push({ text: rest.slice(0, n), soft: true });
            rest = rest.slice(n);
          }
          line = rest;
        } else {
          line += piece;
        }
      }
      lines.push({ text: line, soft: false });
    }
    const natural = lines.map((l) => width(l.soft ? trimSpaces(l.text) : l.text));
    const widest = natural.reduce((a, b) => Math.max(a, b), 0);
    const boxWidth = wrap ? wrap : widest;
    const boxed = wrap && boxHeight > 0;
    let visible = lines.length;
    if (boxed) {
      const limit = boxHeight / k + 1e-6;
      visible = Math.min(lines.length, Math.floor(limit / lineHeight));
    }
    const placed = [];
    for (let i = 0; i < visible; ++i) {
      const free = boxWidth - natural[i];
      const dx = align === 1 ? free / 2 : align === 2 ? free : 0;
      placed.push({ text: lines[i].text, x: dx, y: i * lineHeight });
    }
    laid = {
      fontCss, k, lineHeight, ascent: ASCENT * px, lines: placed,
      size: [wrap ? wrapWidth : widest * k, boxed ? boxHeight : lines.length * lineHeight * k],
    };
    layouts.set(key, laid);
    return laid;
  }

  // --- the site's files: each asked for by its content hash (PATH?h=HASH), so that the
  // browser and the service worker may keep it; the offline store is the service worker's
  // cache, which the page fills too (the files it shows, and the whole park when asked).
  const STORE = 'stenwald-site';
  const hasStore = () => !!(window.caches && window.isSecureContext && api.site);
  let storeOpened = null;
  const store = () => storeOpened || (storeOpened = caches.open(STORE));
  function siteAddress(sitePath) {
    const entry = api.site && api.site.files[sitePath];
    return new URL(entry ? `${sitePath}?h=${entry[0]}` : sitePath, location.href).href;
  }
  // With the data saver on, or on a mobile network, nothing is fetched beyond what is shown.
  function savesData() {
    const c = navigator.connection;
    return !!(c && (c.saveData || c.type === 'cellular'));
  }
  // A file of the site, kept in the offline store once it arrived whole (the service worker
  // leaves the page's own requests to the page).
  function fetchSiteFile(sitePath, init = {}) {
    const address = siteAddress(sitePath);
    return fetch(address, { ...init, headers: { 'X-Stenwald-Store': 'page' } }).then((r) => {
      if (!r.ok) throw new Error(`${r.status} ${sitePath}`);
      if (hasStore() && api.site.files[sitePath]) {
        const copy = r.clone();
        ++api.pendingStores;
        store().then((c) => c.put(address, copy)).then(() => offline.stored(sitePath), () => {})
          .finally(() => { --api.pendingStores; });
      }
      return r;
    });
  }

  // --- pictures: decoded by the browser; the least recently drawn dropped past a budget
  const images = new Map();  // key -> {state, bitmap, bytes}
  let imageBytes = 0;
  let picturesDrawn = 0;  // in the frame being painted
  let dirty = true;
  function imageKey(folder, path) {
    return folder === 1 ? `d:${path}:${docVersions.get(path) || 0}` : `r:${path}`;
  }
  // wanted: a frame drew it (a picture fetched ahead asks for no frame when it arrives).
  function loadImage(folder, path, key, wanted = true) {
    const entry = { state: 'loading', bitmap: null, bytes: 0, wanted };
    images.set(key, entry);
    const source = folder === 1
      ? Promise.resolve(new Blob([documents.get(path) || new Uint8Array()]))
      : fetchSiteFile('assets/' + ((api.site.variants || {})[path] || path)).then((r) => r.blob());
    source.then((blob) => createImageBitmap(blob)).then((bitmap) => {
      entry.state = 'ready';
      entry.bitmap = bitmap;
      entry.bytes = bitmap.width * bitmap.height * 4;
      imageBytes += entry.bytes;
      trimImages();
      if (entry.wanted) changed();
    }, () => {
      entry.state = 'failed';
      if (entry.wanted) changed();
    });
  }
  function trimImages() {
    for (const [key, entry] of images) {
      if (imageBytes <= IMAGE_CACHE_BYTES) break;
      if (entry.state !== 'ready') continue;
      imageBytes -= entry.bytes;
      entry.bitmap.close();
      images.delete(key);
    }
  }

  // Natural sizes of PNG and JPEG files from their first bytes.
  function headerSize(b) {
    if (!b || b.length < 24) return [0, 0];
    if (b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47) {
      const v = new DataView(b.buffer, b.byteOffset, b.byteLength);
      return [v.getUint32(16), v.getUint32(20)];
    }
    if (b[0] === 0xff && b[1] === 0xd8) {
      let i = 2;
      while (i + 9 < b.length) {
        if (b[i] !== 0xff) return [0, 0];
        const marker = b[i + 1];
        const length = (b[i + 2] << 8) | b[i + 3];
        if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc)
          return [(b[i + 7] << 8) | b[i + 8], (b[i + 5] << 8) | b[i + 6]];
        i += 2 + length;
      }
    }
    return [0, 0];
  }

  // --- documents, kept in IndexedDB; every write is stored at once (pendingWrites counts
  // the writes not yet committed)
  const documents = new Map();
  const docVersions = new Map();
  let db = null;
  function openDocuments() {
    return new Promise((resolve) => {
      if (!window.indexedDB) return resolve();
      const request = indexedDB.open(DB_NAME, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(DB_STORE);
      request.onerror = () => resolve();
      request.onsuccess = () => {
        db = request.result;
        const tx = db.transaction(DB_STORE, 'readonly');
        const store = tx.objectStore(DB_STORE);
        const cursor = store.openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) return;
          documents.set(String(c.key), new Uint8Array(c.value));
          c.continue();
        };
        tx.oncomplete = () => resolve();
        tx.onerror = () => resolve();
      };
    });
  }
  function storeDocument(path, bytes) {
    if (!db) return;
    api.pendingWrites++;
    const tx = db.transaction(DB_STORE, 'readwrite');
    if (bytes) tx.objectStore(DB_STORE).put(bytes, path);
    else tx.objectStore(DB_STORE).delete(path);
    const done = () => { api.pendingWrites--; };
    tx.oncomplete = done;
    tx.onerror = done;
    tx.onabort = done;
  }

  // --- the canvas keeps the logical screen's aspect: as large as the viewport allows, centred,
  // on whole device pixels; the page's background shows on the sides left over (the bars,
  // which take no touches: they are not the canvas).
  let contentW = 720, contentH = 1280;
  let canvasPixels = [1, 1];
  function fitCanvas() {
    const dpr = window.devicePixelRatio || 1;
    const vw = window.innerWidth, vh = window.innerHeight;
    const scale = Math.min((vw * dpr) / contentW, (vh * dpr) / contentH);
    const pw = Math.max(1, Math.floor(contentW * scale + 1e-6)), ph = Math.max(1, Math.floor(contentH * scale + 1e-6));
    canvasPixels = [pw, ph];
    const style = canvas.style;
    style.left = Math.round((vw * dpr - pw) / 2) / dpr + 'px';
    style.top = Math.round((vh * dpr - ph) / 2) / dpr + 'px';
    style.width = pw / dpr + 'px';
    style.height = ph / dpr + 'px';
  }

  // --- overlays (alerts, inputs, pages) placed from content units
  function cssRect(l, t, r, b) {
    const box = canvas.getBoundingClientRect();
    const sx = box.width / contentW, sy = box.height / contentH;
    return { left: box.left + l * sx, top: box.top + t * sy, width: (r - l) * sx, height: (b - t) * sy, sy };
  }
  function place(el, frame) {
    const c = cssRect(frame[0], frame[1], frame[2], frame[3]);
    el.style.left = c.left + 'px';
    el.style.top = c.top + 'px';
    el.style.width = Math.max(0, c.width) + 'px';
    el.style.height = Math.max(0, c.height) + 'px';
    return c;
  }
  const inputs = new Map();  // id -> {el, frame, fontUnits}
  const pages = new Map();   // id -> {el, frame}
  const alerts = new Map();  // id -> element
  function replaceOverlays() {
    for (const input of inputs.values()) {
      const c = place(input.el, input.frame);
      if (input.fontUnits) input.el.style.fontSize = input.fontUnits * c.sy + 'px';
    }
    for (const page of pages.values()) place(page.el, page.frame);
  }

  // Calls into the app; every call may change what is shown, so a frame follows.
  function call(name, types, args) {
    const out = window.Module.ccall(name, null, types, args);
    requestFrame();
    return out;
  }
  // The same with a text of any length, handed over in the heap (ccall's strings go on the
  // small stack, which a long paste would overflow).
  function callWithText(name, a, b, text) {
    const M = window.Module;
    const n = M.lengthBytesUTF8(text) + 1;
    const p = M._malloc(n);
    if (!p) return;
    try {
      M.stringToUTF8(text, p, n);
      M.ccall(name, null, ['number', 'number', 'number'], [a, b, p]);
    } finally {
      M._free(p);
    }
    requestFrame();
  }

  // --- the object that web_library.js calls
  const api = {
    ctx,
    pendingWrites: 0,
    pendingStores: 0,  // files shown, on their way into the offline store
    sizes: {},
    files: new Set(),
    texts: {},
    opened: [],        // addresses handed to the browser (mailto:, the feed dialog)
    firstFrameAt: null,          // ms from navigation start to the first painted frame
    firstCompleteFrameAt: null,  // ... to the first frame that drew pictures and lacked none
    ready: false,
    now: () => performance.now(),
    localTime() {
      const d = new Date();
      return [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds(), d.getDay()];
    },
    console: (line) => console.log(line),
    resourceText(path) { return Object.prototype.hasOwnProperty.call(api.texts, path) ? api.texts[path] : null; },
    resourceExists(path) { return api.files.has(path); },
    documentRead(path) { return documents.get(path) || null; },
    documentWrite(path, bytes) {
      documents.set(path, bytes);
      docVersions.set(path, (docVersions.get(path) || 0) + 1);
      storeDocument(path, bytes);
      return true;
    },
    documentRemove(path) {
      if (!documents.has(path)) return false;
      documents.delete(path);
      docVersions.set(path, (docVersions.get(path) || 0) + 1);
      storeDocument(path, null);
      return true;
    },
    imageSize(folder, path) {
      if (folder === 1) return headerSize(documents.get(path));
      return api.sizes[path] || [0, 0];
    },
    measureText(text, font, size, wrap, box) { return layOut(text, font, size, wrap, box, 0).size; },

    canvasScale(w, h) { return [canvasPixels[0] / w, canvasPixels[1] / h]; },
    frameBegin(w, h, r, g, b) {
      const [pw, ph] = canvasPixels;
      if (canvas.width !== pw || canvas.height !== ph) {
        canvas.width = pw;
        canvas.height = ph;
      }
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = rgba(r, g, b, 1);
      ctx.fillRect(0, 0, pw, ph);
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'low';
      return [pw / w, ph / h];
    },
    frameEnd(complete) {
      const now = performance.now();
      if (api.firstFrameAt === null) {
        api.firstFrameAt = now;
        document.documentElement.dataset.painted = '1';
        splashDone();
      }
      if (complete && picturesDrawn > 0 && api.firstCompleteFrameAt === null) api.firstCompleteFrameAt = now;
      picturesDrawn = 0;
    },
    fillRect(w, h, r, g, b, a, radius) {
      ctx.fillStyle = rgba(r, g, b, a);
      if (radius > 0) {
        ctx.beginPath();
        ctx.roundRect(0, 0, w, h, radius);
        ctx.fill();
      } else {
        ctx.fillRect(0, 0, w, h);
      }
    },
    strokeRect(w, h, r, g, b, a, lineWidth, radius) {
      ctx.strokeStyle = rgba(r, g, b, a);
      ctx.lineWidth = lineWidth;
      ctx.lineJoin = 'miter';
      ctx.beginPath();
      if (radius > 0) ctx.roundRect(0, 0, w, h, radius);
      else ctx.rect(0, 0, w, h);
      ctx.stroke();
    },
    // A picture near the screen (within a screen of it) fetched and decoded ahead, unless
    // the visitor saves data.
    prefetchImage(folder, path) {
      const key = imageKey(folder, path);
      if (!images.has(key) && !savesData()) loadImage(folder, path, key, false);
    },
    drawImage(folder, path, w, h) {
      const key = imageKey(folder, path);
      let entry = images.get(key);
      if (!entry) {
        loadImage(folder, path, key);
        return false;
      }
      if (entry.state === 'loading') {
        entry.wanted = true;
        return false;
      }
      if (entry.state !== 'ready') return true;
      images.delete(key);  // most recently drawn last
      images.set(key, entry);
      // Bilinear filtering (as the desktop's smooth scaling), except for a picture drawn at
      // less than half its size, where it would alias: the browser's best filter builds
      // mipmaps at the first such draw, which costs a software-rasterising browser whole
      // frames when it is done for every picture on the screen.
      const m = ctx.getTransform();
      const shrink = Math.min(Math.hypot(m.a, m.b) * w / entry.bitmap.width, Math.hypot(m.c, m.d) * h / entry.bitmap.height);
      if (shrink < 0.5) ctx.imageSmoothingQuality = 'high';
      ctx.drawImage(entry.bitmap, 0, 0, w, h);
      if (shrink < 0.5) ctx.imageSmoothingQuality = 'low';
      ++picturesDrawn;
      return true;
    },
    drawText(text, font, size, wrap, box, align, colours, embossed) {
      const laid = layOut(text, font, size, wrap, box, align);
      if (!laid.lines.length) return;
      ctx.save();
      if (wrap > 0 && box > 0) {
        ctx.beginPath();
        ctx.rect(0, 0, laid.size[0], laid.size[1]);
        ctx.clip();
      }
      ctx.transform(laid.k, 0, 0, laid.k, 0, 0);
      ctx.font = laid.fontCss;
      ctx.textBaseline = 'alphabetic';
      const unit = 1 / laid.k;
      const copy = (o, dx, dy) => {
        if (colours[o + 3] <= 0) return;
        ctx.fillStyle = rgba(colours[o], colours[o + 1], colours[o + 2], colours[o + 3]);
        for (const line of laid.lines) ctx.fillText(line.text, line.x + dx, line.y + laid.ascent + dy);
      };
      if (embossed) {
        copy(8, -unit, -unit);
        copy(4, unit, unit);
      }
      copy(0, 0, 0);
      ctx.restore();
    },
    takeDirty() {
      const d = dirty;
      dirty = false;
      return d;
    },

    alertShow(id, title, message, buttons) {
      const back = document.createElement('div');
      back.className = 'alert-back';
      back.dataset.alert = String(id);
      const box = document.createElement('div');
      box.className = 'alert';
      box.setAttribute('role', 'alertdialog');
      const t = document.createElement('div');
      t.className = 'alert-title';
      t.textContent = title;
      const m = document.createElement('div');
      m.className = 'alert-message';
      m.textContent = message;
      const row = document.createElement('div');
      row.className = 'alert-buttons' + (buttons.length === 2 ? ' two' : '');
      buttons.forEach((label, i) => {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = label;
        b.addEventListener('click', () => {
          back.remove();
          alerts.delete(id);
          call('sw_web_alert_answer', ['number', 'number'], [id, i + 1]);
        });
        row.appendChild(b);
      });
      box.append(t, m, row);
      back.appendChild(box);
      document.body.appendChild(back);
      alerts.set(id, back);
    },
    alertCancel(id) {
      const el = alerts.get(id);
      if (el) el.remove();
      alerts.delete(id);
    },

    inputCreate(id, kind, maxLength) {
      const el = document.createElement(kind === 2 ? 'textarea' : 'input');
      el.className = 'text-input';
      if (kind !== 2) el.type = 'text';
      if (kind === 1) {
        el.inputMode = 'numeric';
        el.pattern = '[0-9]*';
      }
      // The element cuts what is typed or pasted past its length; the app cuts again.
      el.maxLength = maxLength;
      const send = (phase) => callWithText('sw_web_input_event', id, phase, el.value.slice(0, maxLength));
      el.addEventListener('focus', () => send(0));
      el.addEventListener('input', () => send(1));
      el.addEventListener('keydown', (e) => {
        if (e.key === 'Enter' && kind !== 2) send(2);
        if (e.key === 'Escape') el.blur();
        e.stopPropagation();
      });
      el.addEventListener('blur', () => send(3));
      overlay.appendChild(el);
      inputs.set(id, { el, frame: [0, 0, 0, 0], fontUnits: 0 });
    },
    inputFrame(id, l, t, r, b) {
      const input = inputs.get(id);
      if (!input) return;
      input.frame = [l, t, r, b];
      replaceOverlays();
    },
    inputSetText(id, text) { const i = inputs.get(id); if (i) i.el.value = text; },
    inputText(id) { const i = inputs.get(id); return i ? i.el.value : ''; },
    inputPlaceholder(id, text) { const i = inputs.get(id); if (i) i.el.placeholder = text; },
    inputFont(id, units) {
      const i = inputs.get(id);
      if (!i) return;
      i.fontUnits = units;
      replaceOverlays();
    },
    inputFocus(id) { const i = inputs.get(id); if (i) i.el.focus(); },
    inputRemove(id) {
      const i = inputs.get(id);
      if (!i) return;
      inputs.delete(id);
      i.el.remove();
    },
    inputBlurAll() {
      for (const i of inputs.values()) i.el.blur();
    },

    pageOpen(id, path, l, t, r, b) {
      if (!path || !api.files.has(path)) {
        setTimeout(() => call('sw_web_page_error', ['number', 'string'], [id, 'File not found: ' + path]), 0);
        return;
      }
      const el = document.createElement('iframe');
      el.className = 'page';
      el.title = path;
      el.src = 'assets/' + path;
      // Links to other sites open in a new tab; the shipped pages stay in the frame.
      el.addEventListener('load', () => {
        try {
          for (const a of el.contentDocument.querySelectorAll('a[href]')) {
            if (new URL(a.href, el.src).origin !== location.origin) {
              a.target = '_blank';
              a.rel = 'noopener';
            }
          }
        } catch (e) { /* not the site's own page */ }
      });
      overlay.appendChild(el);
      pages.set(id, { el, frame: [l, t, r, b] });
      replaceOverlays();
    },
    pageFrame(id, l, t, r, b) {
      const p = pages.get(id);
      if (!p) return;
      p.frame = [l, t, r, b];
      replaceOverlays();
    },
    pageRemove(id) {
      const p = pages.get(id);
      if (!p) return;
      pages.delete(id);
      p.el.remove();
    },
    contentSize(w, h) {
      contentW = w;
      contentH = h;
      fitCanvas();
      replaceOverlays();
    },
    // The page's language follows the app's.
    setLanguage(language) {
      document.documentElement.lang = language;
    },
    languages() {
      return Array.from(navigator.languages || (navigator.language ? [navigator.language] : []));
    },
    reducedMotion() {
      return !!(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches);
    },

    openUrl(url, newTab) {
      api.opened.push(url);
      if (!newTab) {
        const a = document.createElement('a');
        a.href = url;
        a.rel = 'noopener';
        a.click();
        return true;
      }
      const w = window.open(url, '_blank');
      if (!w) return false;
      try { w.opener = null; } catch (e) { /* already cut */ }
      return true;
    },

    watchId: null,
    locationStart() {
      api.locationStop();
      const NaN_ = Number.NaN;
      const num = (v) => (typeof v === 'number' && isFinite(v) ? v : NaN_);
      const types = ['number', 'number', 'number', 'number', 'number', 'number', 'number', 'number', 'number', 'string'];
      const fail = (code, message) => call('sw_web_location', types, [0, NaN_, NaN_, NaN_, NaN_, NaN_, NaN_, NaN_, code, message]);
      if (!navigator.geolocation) {
        setTimeout(() => fail(2, 'The position source failed'), 0);
        return;
      }
      api.watchId = navigator.geolocation.watchPosition((p) => {
        const c = p.coords;
        call('sw_web_location', types, [1, c.latitude, c.longitude, num(c.altitude), num(c.accuracy), num(c.speed),
          num(c.heading), p.timestamp / 1000, 0, '']);
      }, (e) => {
        const texts = {
          1: 'Access to the position source was refused',
          2: 'The position source failed',
          3: 'No position arrived in time',
        };
        fail(e.code, texts[e.code] || 'The position source failed');
      }, { enableHighAccuracy: true, maximumAge: 0 });
    },
    locationStop() {
      if (api.watchId !== null && navigator.geolocation) navigator.geolocation.clearWatch(api.watchId);
      api.watchId = null;
    },

    requests: new Map(),
    httpRequest(id, method, url, headers, body, timeout) {
      const abort = new AbortController();
      let timedOut = false;
      const timer = setTimeout(() => { timedOut = true; abort.abort(); }, Math.max(1, timeout));
      api.requests.set(id, abort);
      const init = { method, headers: headers.map((h) => [h[0], h[1]]), signal: abort.signal };
      if (method !== 'GET' && method !== 'HEAD' && body.length) init.body = body;
      const types = ['number', 'number', 'number', 'number', 'number', 'string'];
      const safeUrl = url.replace(/[?#].*$/s, '');
      fetch(url, init).then((r) => r.arrayBuffer().then((buffer) => {
        clearTimeout(timer);
        if (!api.requests.delete(id)) return;
        const bytes = new Uint8Array(buffer);
        const p = window.Module._malloc(bytes.length + 1);
        window.Module.HEAPU8.set(bytes, p);
        try {
          call('sw_web_http_reply', types, [id, 0, r.status, p, bytes.length, '']);
        } finally {
          window.Module._free(p);
        }
      })).catch(() => {
        clearTimeout(timer);
        if (!api.requests.delete(id)) return;
        call('sw_web_http_reply', types, [id, 1, 0, 0, 0,
          (timedOut ? 'Request timed out: ' : 'Network error: ') + safeUrl]);
      });
    },
    httpCancel(id) {
      const a = api.requests.get(id);
      api.requests.delete(id);
      if (a) a.abort();
    },
    // Browsers open no TCP connections: the probe is navigator.onLine, then a request to
    // the host with the page's own scheme (an https page may ask nothing over http) that
    // counts when any answer comes back in time; ports 80 and 443 stand for the scheme's own.
    probe(id, host, port, timeout) {
      const answer = (ok) => call('sw_web_probe_result', ['number', 'number'], [id, ok ? 1 : 0]);
      if (!navigator.onLine) {
        setTimeout(() => answer(false), 0);
        return;
      }
      const abort = new AbortController();
      const timer = setTimeout(() => abort.abort(), Math.max(1, timeout));
      const scheme = location.protocol === 'http:' ? 'http' : 'https';
      const target = port === 80 || port === 443 ? `${scheme}://${host}/` : `${scheme}://${host}:${port}/`;
      fetch(target, { method: 'HEAD', mode: 'no-cors', cache: 'no-store', signal: abort.signal })
        .then(() => { clearTimeout(timer); answer(true); }, () => { clearTimeout(timer); answer(false); });
    },
    exitApp() {
      api.exited = true;
      window.close();
    },
  };
  window.StenwaldWeb = api;

  // --- input
  const pointerIds = new Map();  // browser pointer id -> touch id (lowest free, from 0)
  function touchIdFor(pointerId) {
    if (pointerIds.has(pointerId)) return pointerIds.get(pointerId);
    const taken = new Set(pointerIds.values());
    let id = 0;
    while (taken.has(id)) ++id;
    pointerIds.set(pointerId, id);
    return id;
  }
  function pointer(e, phase) {
    if (!window.Module || !api.ready) return;
    if (phase !== 0 && !pointerIds.has(e.pointerId)) return;
    const box = canvas.getBoundingClientRect();
    const id = touchIdFor(e.pointerId);
    if (phase >= 2) pointerIds.delete(e.pointerId);
    window.Module._sw_web_pointer(id, phase, (e.clientX - box.left) / box.width, (e.clientY - box.top) / box.height);
    requestFrame();
    e.preventDefault();
  }
  canvas.addEventListener('pointerdown', (e) => {
    if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
    canvas.setPointerCapture(e.pointerId);
    pointer(e, 0);
  });
  canvas.addEventListener('pointermove', (e) => pointer(e, 1));
  canvas.addEventListener('pointerup', (e) => pointer(e, 2));
  canvas.addEventListener('pointercancel', (e) => pointer(e, 3));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function backKey() {
    if (!api.ready || alerts.size) return;
    call('sw_web_key', ['string', 'number'], ['back', 1]);
    call('sw_web_key', ['string', 'number'], ['back', 0]);
  }
  window.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape' || e.repeat || !api.ready) return;
    e.preventDefault();
    if (!alerts.size) call('sw_web_key', ['string', 'number'], ['back', 1]);
  });
  window.addEventListener('keyup', (e) => {
    if (e.key !== 'Escape' || !api.ready) return;
    if (!alerts.size) call('sw_web_key', ['string', 'number'], ['back', 0]);
  });
  // The browser's Back: the page keeps one history entry of its own above its first, so
  // that Back comes to the app as its back key instead of leaving the page.
  window.addEventListener('popstate', () => {
    if (!api.ready) return;
    history.pushState({ stenwald: 'app' }, '');
    backKey();
  });

  function onResize() {
    fitCanvas();
    if (!api.ready) return;
    window.Module._sw_web_resize(window.innerWidth, window.innerHeight);
    fitCanvas();
    replaceOverlays();
    changed();
  }
  window.addEventListener('resize', onResize);

  // --- the offline store: what of the site the store holds, and the download of the rest
  // (the whole park, when the visitor asks for it in the settings). The app sees its status
  // through sw_web_offline_status.
  const offline = {
    paths: [],            // every file of the site by hash, the app's own first
    storedPaths: new Set(),
    totalBytes: 0,
    storedBytes: 0,
    checking: true,
    downloading: false,
    error: '',
    abort: null,
    lastReport: 0,
    begin() {
      const files = api.site.files;
      const shell = new Set(api.site.shell);
      offline.paths = Object.keys(files).sort((a, b) => (shell.has(b) - shell.has(a)) || (a < b ? -1 : a > b ? 1 : 0));
      offline.totalBytes = offline.paths.reduce((n, p) => n + files[p][1], 0);
      offline.recount();
    },
    async recount() {
      offline.checking = true;
      offline.report(true);
      try {
        const held = new Set((await (await store()).keys()).map((r) => r.url));
        for (const p of offline.paths) if (held.has(siteAddress(p))) offline.storedPaths.add(p);
        offline.sum();
      } catch (e) { /* no store: nothing is held */ }
      offline.checking = false;
      offline.report(true);
    },
    sum() {
      const files = api.site.files;
      let n = 0;
      for (const p of offline.storedPaths) if (files[p]) n += files[p][1];
      offline.storedBytes = n;
    },
    stored(sitePath) {
      if (offline.storedPaths.has(sitePath)) return;
      offline.storedPaths.add(sitePath);
      offline.sum();
      offline.report(false);
    },
    // The status to the app: at once for a change of state, at most every 250 ms for progress.
    report(now) {
      if (!api.ready) return;
      const t = performance.now();
      if (!now && t - offline.lastReport < 250) {
        if (!offline.pending) offline.pending = setTimeout(() => { offline.pending = null; offline.report(true); }, 250);
        return;
      }
      offline.lastReport = t;
      const M = window.Module;
      const n = M.lengthBytesUTF8(offline.error) + 1;
      const p = M._malloc(n);
      M.stringToUTF8(offline.error, p, n);
      try {
        M._sw_web_offline_status(offline.totalBytes, offline.storedBytes, offline.checking ? 1 : 0,
          offline.downloading ? 1 : 0, p);
      } finally {
        M._free(p);
      }
      requestFrame();
    },
    // Fetches every file that is not stored yet, four at a time; stops at the first failure
    // (what arrived whole stays) or when cancelled.
    async download() {
      if (offline.downloading || !hasStore()) return;
      offline.downloading = true;
      offline.error = '';
      const abort = new AbortController();
      offline.abort = abort;
      offline.report(true);
      const c = await store();
      const queue = offline.paths.filter((p) => !offline.storedPaths.has(p));
      const worker = async () => {
        while (queue.length && !abort.signal.aborted && !offline.error) {
          const sitePath = queue.shift();
          const address = siteAddress(sitePath);
          if (await c.match(address)) {
            offline.stored(sitePath);
            continue;
          }
          const r = await fetch(address, { signal: abort.signal, headers: { 'X-Stenwald-Store': 'page' } });
          if (!r.ok) throw new Error(`${r.status} ${sitePath}`);
          await c.put(address, r);
          offline.stored(sitePath);
        }
      };
      try {
        await Promise.all([worker(), worker(), worker(), worker()]);
      } catch (e) {
        if (!abort.signal.aborted) {
          offline.error = e && e.name === 'QuotaExceededError' ? 'No room on this device' : 'Network error';
          abort.abort();
        }
      }
      offline.downloading = false;
      offline.abort = null;
      offline.report(true);
    },
    cancel() {
      if (offline.abort) offline.abort.abort();
    },
  };
  api.offlineAvailable = () => hasStore();
  api.offlineDownload = () => { offline.download(); };
  api.offlineCancel = () => offline.cancel();

  // --- frames: one animation frame after anything that may change the picture (input, a
  // service's answer, a decoded picture, a resize); while something moves, every frame; while
  // only a timer is due, a frame when it is due; else none. The app paints a frame only when
  // what it would draw changed.
  let frameRequested = false, wakeTimer = null;
  function requestFrame() {
    if (frameRequested || !api.ready) return;
    frameRequested = true;
    if (wakeTimer !== null) {
      clearTimeout(wakeTimer);
      wakeTimer = null;
    }
    requestAnimationFrame(frame);
  }
  function changed() {
    dirty = true;
    requestFrame();
  }
  // Each animation frame's work (the loop advanced, the canvas painted), in ms, recorded
  // while a benchmark asks for it. Each entry: [work ms, ms since the previous animation
  // frame, whether that one asked for this one at once (frames in a row, as while something
  // moves)].
  let frameTimes = null;
  let lastFrame = null, lastAskedAtOnce = false;
  api.frameCallbacks = 0;
  function frame(t) {
    frameRequested = false;
    ++api.frameCallbacks;
    const begin = performance.now();
    const next = window.Module._sw_web_frame(t);
    if (frameTimes) frameTimes.push([performance.now() - begin, lastFrame === null ? 0 : t - lastFrame, lastAskedAtOnce]);
    lastFrame = t;
    lastAskedAtOnce = next === 0;
    if (next === 0) {
      requestFrame();
    } else if (next > 0 && wakeTimer === null && !frameRequested) {
      wakeTimer = setTimeout(() => {
        wakeTimer = null;
        requestFrame();
      }, next);
    }
  }

  // --- start-up: the splash's bar counts the bytes of what the app needs before its first
  // frame, all asked for at once (index.html preloads them).
  const boot = JSON.parse(document.getElementById('boot-files').textContent);
  const splash = document.getElementById('splash');
  const splashFill = splash && splash.querySelector('.splash-fill');
  let bootBytes = 0;
  function progress(bytes) {
    bootBytes += bytes;
    if (!splashFill) return;
    const share = Math.min(1, bootBytes / Math.max(1, boot.bytes));
    splashFill.style.width = (share * 100).toFixed(1) + '%';
    splash.setAttribute('aria-valuenow', String(Math.round(share * 100)));
  }
  function splashDone() {
    if (!splash) return;
    splash.classList.add('gone');
    setTimeout(() => splash.remove(), api.reducedMotion() ? 0 : 400);
  }
  function splashFailed() {
    if (!splash) return;
    splash.classList.add('failed');
    const note = document.createElement('div');
    note.className = 'splash-error';
    note.setAttribute('role', 'alert');
    const polish = /^pl\b/i.test((api.languages()[0] || 'pl'));
    note.textContent = polish ? 'Nie udało się wczytać przewodnika. Sprawdź połączenie z internetem i odśwież stronę.'
      : 'The guide could not be loaded. Check the connection and reload the page.';
    splash.appendChild(note);
  }
  // A response's body as it arrives, counted on the splash's bar.
  function counted(response) {
    if (!response.ok) throw new Error(`${response.status} ${response.url}`);
    if (!response.body || !window.ReadableStream) {
      return response.arrayBuffer().then((b) => { progress(b.byteLength); return new Response(b, { headers: response.headers }); });
    }
    const reader = response.body.getReader();
    const stream = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) return controller.close();
        progress(value.byteLength);
        controller.enqueue(value);
      },
      cancel(reason) { return reader.cancel(reason); },
    });
    return new Response(stream, { headers: response.headers });
  }
  const fetchCounted = (url) => fetch(url).then(counted);

  function loadFonts() {
    if (!window.FontFace) return Promise.resolve();
    return Promise.all([['Thin', FACE.thin], ['Regular', FACE.regular], ['Bold', FACE.bold]].map(([name, weight]) =>
      fetchCounted(boot.fonts[name]).then((r) => r.arrayBuffer()).then((bytes) => {
        const face = new FontFace('Roboto', bytes, { weight: String(weight) });
        return face.load().then((f) => document.fonts.add(f));
      })));
  }
  function loadSite() {
    return fetchCounted(boot.site).then((r) => r.json()).then((site) => {
      api.site = site;
      api.sizes = site.sizes || {};
      api.files = new Set(site.assets || []);
      api.texts = site.texts || {};
    });
  }
  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error('cannot load ' + src));
      document.body.appendChild(s);
    });
  }

  window.stenwald = {
    get ready() { return api.ready; },
    get firstFrameAt() { return api.firstFrameAt; },
    get firstCompleteFrameAt() { return api.firstCompleteFrameAt; },
    get pendingWrites() { return api.pendingWrites; },
    get pendingStores() { return api.pendingStores; },
    get opened() { return api.opened.slice(); },
    // Animation frames the page asked for (painted or not).
    get frameCallbacks() { return api.frameCallbacks; },
    // Pictures by state: {loading, ready, failed}.
    get pictures() {
      const n = { loading: 0, ready: 0, failed: 0 };
      for (const e of images.values()) n[e.state]++;
      return n;
    },
    recordFrames() { frameTimes = []; },
    takeFrames() {
      const out = frameTimes || [];
      frameTimes = null;
      return out;
    },
    dump() {
      const p = window.Module._sw_web_dump();
      const text = window.Module.UTF8ToString(p);
      window.Module._free(p);
      return JSON.parse(text);
    },
    pressAlert(n) {
      const back = [...alerts.values()].pop();
      if (!back) return false;
      const b = back.querySelectorAll('button')[n - 1];
      if (!b) return false;
      b.click();
      return true;
    },
  };

  // A reload keeps the entry it was on: the page's own entry is made once per visit.
  if (!history.state || history.state.stenwald !== 'app') {
    history.replaceState({ stenwald: 'base' }, '');
    history.pushState({ stenwald: 'app' }, '');
  }

  // The wasm is compiled as it arrives (its bytes counted on the way).
  const appLoaded = new Promise((resolve, reject) => {
    window.Module = {
      locateFile: (path) => path,
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      instantiateWasm(imports, receive) {
        fetchCounted(boot.wasm).then((response) => {
          const typed = new Response(response.body, { headers: { 'Content-Type': 'application/wasm' } });
          return WebAssembly.instantiateStreaming
            ? WebAssembly.instantiateStreaming(typed, imports)
            : typed.arrayBuffer().then((b) => WebAssembly.instantiate(b, imports));
        }).then((result) => receive(result.instance, result.module), reject);
        return {};
      },
      // After main(), which hands the app's hooks to the backend.
      postRun: [resolve],
    };
  });
  const script = loadScript(boot.js).then(() => progress(boot.jsBytes));
  fitCanvas();
  Promise.all([loadFonts(), loadSite(), openDocuments(), script, appLoaded])
    .then(() => {
      window.Module._sw_web_start(window.innerWidth, window.innerHeight);
      api.ready = true;
      if (hasStore()) offline.begin();
      requestFrame();
      // The service worker after the first frame: its first fetches (the app's own files,
      // from the browser's cache) do not compete with the start.
      if ('serviceWorker' in navigator && window.isSecureContext) {
        const register = () => navigator.serviceWorker.register('sw.js').catch((e) => console.log('Service worker: ' + e));
        const wait = () => (api.firstFrameAt === null ? setTimeout(wait, 100) : setTimeout(register, 500));
        wait();
      }
    })
    .catch((e) => {
      document.body.dataset.failed = String(e);
      console.error('Stenwald could not start: ' + e);
      splashFailed();
    });
})();
