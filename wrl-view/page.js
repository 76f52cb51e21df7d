'use strict';
// The page of one comparison: the header, the report's sections with a
// search over all of them, a per-part view and, with a board, its drawing.
// Everything comes from the data element; nothing is fetched.
(function () {
  performance.mark('wrl-view-start');
  const data = JSON.parse(document.getElementById('wrl-data').textContent);
  performance.mark('wrl-view-data');
  const $ = (id) => document.getElementById(id);
  // A net: [kind, File1 name, File2 name, flags, delete, add, nodes].
  const nets = data.nets;
  const K = 0, N1 = 1, N2 = 2, FLAGS = 3, DEL = 4, ADD = 5, NODES = 6;
  const RENAME_REPORTED = 4, MACHINE = 8;
  const pins = data.pins;
  const pinCount = pins.node.length;
  const CHUNK = 250;
  const DENSE = 4000;  // marked pins in view beyond which they are drawn plainly
  const STATE_WORDS = {
    a: 'added', d: 'deleted', m: 'moved (deleted from one net, added to another)',
    r: 'on a renamed net', c: 'on a changed net', u: 'unchanged'
  };

  function el(tag, cls, text) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  /** The part of a node: up to its last "-" that is neither first nor last. */
  function partOf(node) {
    const dash = node.length < 3 ? -1 : node.lastIndexOf('-', node.length - 2);
    return dash <= 0 ? node : node.slice(0, dash);
  }

  // ---- The header -------------------------------------------------------
  const head = data.head;
  function header() {
    const lists = $('lists');
    const add = (term, value) => {
      lists.appendChild(el('dt', '', term));
      lists.appendChild(el('dd', '', value));
    };
    add('File1', head.file1 + '  (' + head.nets1 + ' nets)');
    add('File2', head.file2 + '  (' + head.nets2 + ' nets)');
    if (data.board) {
      add('Board', data.board.name + '  (File' + data.board.list + ', ' + data.board.units + ')');
    }
    const options = head.options.map((o) => o[0] + ' ' + o[1]).join(', ');
    add('Options', options || 'none recorded');
    add('Date', head.date === null ? 'none' : head.date);
    if (head.report !== null) add('Report', head.report);
    const words = [
      ['changed', 'changed nets'], ['renamed', 'renames'], ['add', 'nets to add'],
      ['delete', 'nets to delete'], ['swaps', 'swapped pins'],
      ['left_out', 'single-node nets left out'], ['accepted', 'accepted']
    ];
    const counts = $('counts');
    for (const [key, word] of words) {
      const li = el('li');
      li.dataset.count = key;
      li.appendChild(el('b', '', String(head.counts[key])));
      li.appendChild(document.createTextNode(' ' + word));
      counts.appendChild(li);
    }
    if (head.date !== null) $('closing').textContent = 'End of compare : ' + head.date;
  }

  // ---- Search -----------------------------------------------------------
  let query = '';
  let touched = null;  // the nets that pins of the part searched for are on
  let lowerNames = null;

  function nameOf(id) {
    const n = nets[id];
    return n[K] === 'a' ? n[N2] : n[N1];
  }
  function nodeHits(list, q) {
    for (let i = 0; i < list.length; i++) {
      const node = list[i].toLowerCase();
      if (node === q || partOf(node) === q) return true;
    }
    return false;
  }
  function netMatches(id) {
    if (!query) return true;
    if (touched !== null && touched.has(id)) return true;
    if (lowerNames === null) lowerNames = new Array(nets.length);
    let names = lowerNames[id];
    if (names === undefined) {
      const n = nets[id];
      names = lowerNames[id] = (n[N1] + '\n' + n[N2]).toLowerCase();
    }
    if (names.includes(query)) return true;
    const n = nets[id];
    return nodeHits(n[DEL], query) || nodeHits(n[ADD], query) || nodeHits(n[NODES], query);
  }

  // ---- Sections -----------------------------------------------------------
  function netButton(id, text) {
    const b = el('button', 'net', text);
    b.type = 'button';
    b.dataset.net = id;
    if (nets[id] && nets[id][FLAGS] & MACHINE) b.title = 'a machine-made name';
    return b;
  }
  function nodeSpan(cls, sign, node) {
    const s = el('span', 'node ' + cls, sign + node);
    if (cls === 'add') s.title = 'add ' + node;
    if (cls === 'del') s.title = 'delete ' + node;
    return s;
  }
  function bodyRow(v) {
    const row = el('div', 'row');
    if (v < 0) {
      const id = -v - 1;
      row.classList.add('rename');
      row.dataset.net = id;
      row.dataset.kind = 'rename';
      row.appendChild(document.createTextNode('Rename net : '));
      row.appendChild(netButton(id, nets[id][N1]));
      row.appendChild(el('span', 'to', 'to'));
      row.appendChild(el('span', 'name2', nets[id][N2]));
      return row;
    }
    const n = nets[v];
    row.dataset.net = v;
    row.dataset.kind = 'pair';
    row.appendChild(netButton(v, n[N1]));
    // The entries in ascending node order, as the report merges them.
    const del = n[DEL], add = n[ADD];
    let i = 0, j = 0;
    while (i < del.length || j < add.length) {
      if (j >= add.length || (i < del.length && del[i] < add[j])) {
        row.appendChild(nodeSpan('del', '- ', del[i++]));
      } else {
        row.appendChild(nodeSpan('add', '+ ', add[j++]));
      }
    }
    return row;
  }
  function listedRow(id) {
    const n = nets[id];
    const row = el('div', 'row');
    row.dataset.net = id;
    row.dataset.kind = n[K] === 'a' ? 'add' : 'delete';
    row.appendChild(netButton(id, nameOf(id)));
    const cls = n[K] === 'a' ? 'add' : 'del', sign = n[K] === 'a' ? '+ ' : '- ';
    for (const node of n[NODES]) row.appendChild(nodeSpan(cls, sign, node));
    return row;
  }
  function swapRow(k) {
    const s = data.swaps[k];
    const row = el('div', 'row');
    row.dataset.kind = 'swap';
    row.appendChild(el('span', 'net', s[0]));
    row.appendChild(el('span', 'node', s[1] + ' on ' + s[3] + ' (File2: ' + s[5] + ')'));
    row.appendChild(el('span', 'node', s[2] + ' on ' + s[4] + ' (File2: ' + s[6] + ')'));
    return row;
  }
  function swapMatches(k) {
    if (!query) return true;
    const s = data.swaps[k];
    return s[0].toLowerCase() === query || s.some((t) => t.toLowerCase().includes(query));
  }
  function acceptedRow(k) {
    const a = data.accepted[k];
    const row = el('div', 'row');
    row.dataset.kind = 'accepted';
    row.appendChild(el('span', 'net', a[0] + ':' + a[1]));
    row.appendChild(el('span', 'node', a[2]));
    row.appendChild(el('span', 'kept', '(' + a[3] + ')'));
    return row;
  }
  function acceptedMatches(k) {
    if (!query) return true;
    const a = data.accepted[k];
    return a[2].toLowerCase().includes(query) ||
      a[4].some((t) => t.toLowerCase().includes(query)) || nodeHits(a[5], query);
  }
  const indexes = (n) => Array.from({ length: n }, (_, k) => k);
  const sections = [
    { id: 'sec-body', items: data.body, row: bodyRow, match: (v) => netMatches(v < 0 ? -v - 1 : v) },
    { id: 'sec-swaps', items: indexes(data.swaps.length), row: swapRow, match: swapMatches },
    { id: 'sec-add', items: data.add, row: listedRow, match: netMatches },
    { id: 'sec-del', items: data.del, row: listedRow, match: netMatches },
    { id: 'sec-accepted', items: indexes(data.accepted.length), row: acceptedRow, match: acceptedMatches }
  ];
  const observer = 'IntersectionObserver' in window ? new IntersectionObserver((entries) => {
    for (const e of entries) if (e.isIntersecting) renderMore(e.target.section);
  }, { rootMargin: '600px' }) : null;

  function renderMore(sec, upTo) {
    const end = Math.min(sec.shown.length, Math.max(sec.rendered + CHUNK, upTo === undefined ? 0 : upTo + 1));
    const frag = document.createDocumentFragment();
    for (let k = sec.rendered; k < end; k++) frag.appendChild(sec.row(sec.shown[k]));
    sec.rows.insertBefore(frag, sec.more);
    sec.rendered = end;
    const left = sec.shown.length - end;
    sec.more.hidden = left === 0;
    sec.more.textContent = left + ' more rows below';
    markPicked();
  }
  function fillSection(sec) {
    sec.shown = query ? sec.items.filter(sec.match) : sec.items;
    sec.rendered = 0;
    sec.rows.textContent = '';
    sec.rows.appendChild(sec.more);
    sec.el.hidden = sec.shown.length === 0;
    renderMore(sec);
  }
  function setupSections() {
    for (const sec of sections) {
      sec.el = $(sec.id);
      sec.rows = sec.el.querySelector('.rows');
      sec.more = el('div', 'more');
      sec.more.section = sec;
      if (observer) observer.observe(sec.more);
      fillSection(sec);
    }
    const main = $('sections');
    main.addEventListener('click', (e) => {
      const b = e.target.closest('button.net');
      if (b && b.dataset.net !== undefined) pickNet(Number(b.dataset.net), true);
    });
  }
  function applySearch() {
    const q = $('search').value.trim().toLowerCase();
    if (q === query) return;
    query = q;
    touched = null;
    const part = partIndex().get(q);
    if (q && part !== undefined) {
      touched = new Set();
      for (const p of pinsOfPart(part)) {
        if (pins.net[p] >= 0) touched.add(pins.net[p]);
        if (pins.other[p] >= 0) touched.add(pins.other[p]);
      }
    }
    let total = 0;
    for (const sec of sections) {
      fillSection(sec);
      total += sec.shown.length;
    }
    $('found').textContent = q ? total + ' rows match' : '';
    showPart(part === undefined ? -1 : part);
    // A part searched for is marked on the board, pins and all.
    if (board && part !== undefined) {
      picked = -1;
      pickedName = null;
      pickedPins = pinsOfPart(part).filter((i) => pins.side[i] !== '-');
      partPicked = true;
      afterPick(true);
    } else if (board && partPicked) {
      pickNet(-1, false);
    }
  }

  // ---- Parts --------------------------------------------------------------
  let partMap = null, partPins = null;
  function partIndex() {
    if (partMap === null) {
      partMap = new Map();
      data.parts.forEach((p, k) => partMap.set(p.toLowerCase(), k));
    }
    return partMap;
  }
  function pinsOfPart(k) {
    if (partPins === null) {
      partPins = data.parts.map(() => []);
      for (let i = 0; i < pinCount; i++) partPins[pins.part[i]].push(i);
    }
    return partPins[k];
  }
  function showPart(k) {
    const view = $('part-view');
    if (k < 0) {
      view.hidden = true;
      return;
    }
    $('part-title').textContent = 'Part ' + data.parts[k];
    const body = view.querySelector('tbody');
    body.textContent = '';
    const list = pinsOfPart(k).slice().sort((a, b) => pins.node[a].localeCompare(pins.node[b], 'en', { numeric: true }));
    for (const i of list) {
      const tr = el('tr');
      tr.dataset.pin = i;
      tr.appendChild(el('td', '', pins.node[i]));
      tr.appendChild(el('td', '', pins.n1[i] || '(none)'));
      tr.appendChild(el('td', '', pins.n2[i] || '(none)'));
      const st = pins.st[i];
      tr.appendChild(el('td', 'st-' + st, STATE_WORDS[st]));
      body.appendChild(tr);
    }
    view.hidden = false;
    $('part').value = data.parts[k];
  }
  /** Offers the parts that begin with what is typed, a hundred at most. */
  function offerParts() {
    const typed = $('part').value.trim().toLowerCase();
    const list = $('part-list');
    list.textContent = '';
    if (!typed) return;
    const frag = document.createDocumentFragment();
    let n = 0;
    for (const p of data.parts) {
      if (!p.toLowerCase().startsWith(typed)) continue;
      const o = el('option');
      o.value = p;
      frag.appendChild(o);
      if (++n === 100) break;
    }
    list.appendChild(frag);
  }

  // ---- Picking a net ------------------------------------------------------
  let picked = -1;            // the PageNet picked, or -1
  let pickedName = null;      // or the board-side name of an unchanged net
  let pickedPins = [];
  let partPicked = false;     // the pins picked are those of the part searched for
  function pinsOfNet(id) {
    const out = [];
    for (let i = 0; i < pinCount; i++) if (pins.net[i] === id || pins.other[i] === id) out.push(i);
    return out;
  }
  function markPicked() {
    for (const r of document.querySelectorAll('.row.picked')) r.classList.remove('picked');
    if (picked < 0) return;
    for (const r of document.querySelectorAll('.row[data-net="' + picked + '"]')) r.classList.add('picked');
  }
  function pickNet(id, fromList) {
    partPicked = false;
    picked = id;
    pickedName = null;
    pickedPins = id >= 0 ? pinsOfNet(id) : [];
    afterPick(fromList);
  }
  function pickBoardName(name, bringPins) {
    partPicked = false;
    picked = -1;
    pickedName = name;
    const names = data.board.list === 1 ? pins.n1 : pins.n2;
    pickedPins = [];
    for (let i = 0; i < pinCount; i++) if (names[i] === name && pins.net[i] < 0) pickedPins.push(i);
    afterPick(bringPins);
  }
  function afterPick(bringPins) {
    markPicked();
    $('clear').disabled = picked < 0 && pickedName === null;
    if (board && bringPins) board.bringIntoView(pickedPins);
    if (board) board.draw();
  }
  /** Shows the rows of net `id`, rendering as far as they are. */
  function scrollToNet(id) {
    for (const sec of sections) {
      const at = sec.shown.findIndex((v) => (sec.id === 'sec-body' ? (v < 0 ? -v - 1 : v) : v) === id);
      if (at < 0 || sec.id === 'sec-swaps' || sec.id === 'sec-accepted') continue;
      if (at >= sec.rendered) renderMore(sec, at);
      const row = sec.rows.querySelector('.row[data-net="' + id + '"]');
      if (row) {
        row.scrollIntoView({ block: 'center' });
        return;
      }
    }
  }

  // ---- The board ----------------------------------------------------------
  let board = null;
  function Board() {
    const canvas = $('board');
    const ctx = canvas.getContext('2d');
    const tip = $('tip');
    let side = 't';
    let s = 1, ox = 0, oy = 0;  // screen = (ox + s * (±x), oy - s * y), in CSS pixels
    let width = 0, height = 0;
    let cursor = null;          // the keyboard's cross, in CSS pixels
    let moved = false;          // the view was panned, zoomed or brought to pins
    const outline = data.board.outline;
    let bx0 = Infinity, by0 = Infinity, bx1 = -Infinity, by1 = -Infinity;
    const take = (x, y) => {
      if (x < bx0) bx0 = x;
      if (x > bx1) bx1 = x;
      if (y < by0) by0 = y;
      if (y > by1) by1 = y;
    };
    for (const line of outline) for (let k = 0; k < line.length; k += 2) take(line[k], line[k + 1]);
    for (let i = 0; i < pinCount; i++) if (pins.side[i] !== '-') take(pins.x[i], pins.y[i]);
    if (bx0 > bx1) { bx0 = by0 = 0; bx1 = by1 = 1; }
    const span = Math.max(bx1 - bx0, by1 - by0, 1);
    const onSide = (i) => { const c = pins.side[i]; return c === side || c === 'a'; };
    const sx = (x) => ox + s * (side === 'b' ? -x : x);
    const sy = (y) => oy - s * y;

    // The light scheme's colours, for paper whatever the screen's scheme.
    const PAPER = {
      bg: '#ffffff', board: '#f3efe2', edge: '#6b6455', faint: '#b9bec5', a: '#137333', d: '#b3261e',
      m: '#a15c00', r: '#7b3fb3', c: '#1a5fb4', pick: '#f5b400', fg: '#1d1d1f'
    };
    let paper = false;
    function colours() {
      if (paper) return PAPER;
      const cs = getComputedStyle(document.documentElement);
      const v = (n) => cs.getPropertyValue(n).trim();
      return {
        bg: v('--panel'), board: v('--board'), edge: v('--edge'), faint: v('--faint'), a: v('--add'),
        d: v('--del'), m: v('--moved'), r: v('--renamed'), c: v('--changed'), pick: v('--pick'), fg: v('--fg')
      };
    }
    function resize() {
      const r = canvas.getBoundingClientRect();
      // Hidden (as in print, where a picture of it stands instead): as it was.
      if (r.width < 1 || r.height < 1) return false;
      const dpr = window.devicePixelRatio || 1;
      const w = Math.round(r.width), h = Math.round(r.height);
      if (w === width && h === height) return false;
      // Until the user moves the view, it follows the canvas's size.
      const first = !moved;
      width = w;
      height = h;
      canvas.width = Math.round(w * dpr);
      canvas.height = Math.round(h * dpr);
      ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
      if (first) fitTo(bx0, by0, bx1, by1);
      return true;
    }
    function fitTo(x0, y0, x1, y1, closest) {
      if (closest) moved = true;
      const w = Math.max(x1 - x0, closest || 1), h = Math.max(y1 - y0, closest || 1);
      s = Math.min((width - 24) / w, (height - 24) / h);
      if (!(s > 0)) s = 1;
      const cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
      ox = width / 2 - s * (side === 'b' ? -cx : cx);
      oy = height / 2 + s * cy;
    }
    function pinRadius() { return Math.min(7, Math.max(2.5, s * span / 320)); }

    /** Adds a pin's shape of state `st` to `body` (and an added pin's plus to `sign`). */
    function shapePath(body, sign, st, x, y, r) {
      if (st === 'a') {
        body.rect(x - r, y - r, 2 * r, 2 * r);
        sign.rect(x - r * 0.6, y - 0.5, r * 1.2, 1);
        sign.rect(x - 0.5, y - r * 0.6, 1, r * 1.2);
      } else if (st === 'm') {
        body.moveTo(x, y - r * 1.3); body.lineTo(x + r * 1.3, y); body.lineTo(x, y + r * 1.3); body.lineTo(x - r * 1.3, y);
        body.closePath();
      } else if (st === 'd') {
        body.moveTo(x + r, y);
        body.arc(x, y, r, 0, 2 * Math.PI);
        body.moveTo(x - r * 0.6, y - r * 0.6); body.lineTo(x + r * 0.6, y + r * 0.6);
        body.moveTo(x + r * 0.6, y - r * 0.6); body.lineTo(x - r * 0.6, y + r * 0.6);
      } else if (st === 'r') {
        body.moveTo(x, y - r * 1.2); body.lineTo(x + r * 1.1, y + r * 0.8); body.lineTo(x - r * 1.1, y + r * 0.8);
        body.closePath();
      } else {
        body.moveTo(x + r * 0.85, y);
        body.arc(x, y, r * 0.85, 0, 2 * Math.PI);
      }
    }
    /** One pin's shape, drawn at once (the picked pins). */
    function shape(c, st, x, y, r) {
      const body = new Path2D(), sign = new Path2D();
      shapePath(body, sign, st, x, y, r);
      ctx.strokeStyle = ctx.fillStyle = c[st];
      if (st === 'd') {
        ctx.lineWidth = Math.max(1.5, r / 2.5);
        ctx.stroke(body);
      } else {
        ctx.fill(body);
      }
      if (st === 'a' && r >= 3) {
        ctx.fillStyle = c.bg;
        ctx.fill(sign);
      }
    }
    function draw() {
      resize();
      const c = colours();
      ctx.fillStyle = c.bg;
      ctx.fillRect(0, 0, width, height);
      ctx.lineJoin = 'round';
      for (const line of outline) {
        ctx.beginPath();
        for (let k = 0; k < line.length; k += 2) {
          const x = sx(line[k]), y = sy(line[k + 1]);
          if (k === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y);
        }
        ctx.fillStyle = c.board;
        ctx.fill();
        ctx.strokeStyle = c.edge;
        ctx.lineWidth = 1.5;
        ctx.stroke();
      }
      const r = pinRadius();
      const faintR = Math.max(1.5, r * 0.6);
      const picking = pickedPins.length > 0 || picked >= 0 || pickedName !== null;
      // Every other pin faint, drawn first in one colour.
      ctx.fillStyle = c.faint;
      for (let i = 0; i < pinCount; i++) {
        if (pins.st[i] !== 'u' || !onSide(i)) continue;
        const x = sx(pins.x[i]), y = sy(pins.y[i]);
        if (x < -10 || y < -10 || x > width + 10 || y > height + 10) continue;
        ctx.fillRect(x - faintR, y - faintR, 2 * faintR, 2 * faintR);
      }
      ctx.globalAlpha = picking ? 0.45 : 1;
      // Each state's pins in one path, filled or stroked once. Where
      // thousands are in view, they go without halos and as squares, which
      // the browser rasterises far faster than circles.
      let marked = 0;
      for (let i = 0; i < pinCount && marked <= DENSE; i++) {
        if (pins.st[i] === 'u' || !onSide(i)) continue;
        const x = sx(pins.x[i]), y = sy(pins.y[i]);
        if (x >= -10 && y >= -10 && x <= width + 10 && y <= height + 10) marked++;
      }
      const dense = marked > DENSE;
      for (const st of ['c', 'r', 'd', 'm', 'a']) {
        const big = !dense && (st === 'a' || st === 'd' || st === 'm');
        const size = big ? r * 1.3 : r;
        const halo = new Path2D(), body = new Path2D(), sign = new Path2D();
        let any = false;
        for (let i = 0; i < pinCount; i++) {
          if (pins.st[i] !== st || !onSide(i)) continue;
          const x = sx(pins.x[i]), y = sy(pins.y[i]);
          if (x < -10 || y < -10 || x > width + 10 || y > height + 10) continue;
          any = true;
          // A halo, so that a changed pin is found on a whole board.
          if (big) {
            halo.moveTo(x + size + 6, y);
            halo.arc(x, y, size + 6, 0, 2 * Math.PI);
          }
          if (dense) body.rect(x - size, y - size, 2 * size, 2 * size);
          else shapePath(body, sign, st, x, y, size);
        }
        if (!any) continue;
        ctx.strokeStyle = ctx.fillStyle = c[st];
        ctx.lineWidth = 2;
        if (big) ctx.stroke(halo);
        if (st === 'd') {
          ctx.lineWidth = Math.max(1.5, size / 2.5);
          ctx.stroke(body);
        } else {
          ctx.fill(body);
        }
        if (st === 'a' && size >= 3 && !dense) {
          ctx.fillStyle = c.bg;
          ctx.fill(sign);
        }
      }
      ctx.globalAlpha = 1;
      // The picked net's pins over everything, each with a dot of the pick colour.
      const R = Math.max(r * 1.4, 4);
      for (const i of pickedPins) {
        if (!onSide(i)) continue;
        const x = sx(pins.x[i]), y = sy(pins.y[i]);
        ctx.strokeStyle = c.fg;
        ctx.lineWidth = 2;
        ctx.beginPath();
        ctx.arc(x, y, R + 3, 0, 2 * Math.PI);
        ctx.stroke();
        if (pins.st[i] !== 'u') shape(c, pins.st[i], x, y, R);
        ctx.fillStyle = c.pick;
        ctx.beginPath();
        ctx.arc(x, y, Math.max(2.5, R * 0.45), 0, 2 * Math.PI);
        ctx.fill();
      }
      if (cursor && !paper) {
        ctx.strokeStyle = c.fg;
        ctx.lineWidth = 1;
        ctx.beginPath();
        ctx.moveTo(cursor.x - 10, cursor.y); ctx.lineTo(cursor.x + 10, cursor.y);
        ctx.moveTo(cursor.x, cursor.y - 10); ctx.lineTo(cursor.x, cursor.y + 10);
        ctx.stroke();
      }
    }

    // The pins of each side in a grid of cells, for finding the one under the pointer.
    const grids = {};
    const cells = 128;
    function grid() {
      if (grids[side]) return grids[side];
      const g = new Map();
      for (let i = 0; i < pinCount; i++) {
        if (!onSide(i)) continue;
        const key = Math.floor((pins.x[i] - bx0) / span * cells) * 4096 + Math.floor((pins.y[i] - by0) / span * cells);
        let list = g.get(key);
        if (!list) g.set(key, list = []);
        list.push(i);
      }
      return grids[side] = g;
    }
    function pinAt(px, py) {
      const reach = Math.max(8, pinRadius() + 3);
      const x = (side === 'b' ? -(px - ox) : (px - ox)) / s, y = (oy - py) / s;
      const g = grid();
      const d = Math.ceil(reach / s / span * cells) + 1;
      const cx = Math.floor((x - bx0) / span * cells), cy = Math.floor((y - by0) / span * cells);
      let best = -1, bestD = reach * reach;
      for (let i = cx - d; i <= cx + d; i++) {
        for (let j = cy - d; j <= cy + d; j++) {
          const list = g.get(i * 4096 + j);
          if (!list) continue;
          for (const p of list) {
            const dx = sx(pins.x[p]) - px, dy = sy(pins.y[p]) - py;
            const dd = dx * dx + dy * dy;
            if (dd <= bestD) { bestD = dd; best = p; }
          }
        }
      }
      return best;
    }
    function showTip(i, px, py) {
      if (i < 0) {
        tip.hidden = true;
        return;
      }
      tip.textContent = pins.node[i] + '\nFile1: ' + (pins.n1[i] || '(none)') + '\nFile2: ' +
        (pins.n2[i] || '(none)') + '\n' + STATE_WORDS[pins.st[i]];
      tip.hidden = false;
      const left = Math.min(px + 14, width - tip.offsetWidth - 4);
      const top = py + 14 + tip.offsetHeight > height ? py - tip.offsetHeight - 10 : py + 14;
      tip.style.left = Math.max(0, left) + 'px';
      tip.style.top = Math.max(0, top) + 'px';
    }
    function pickPin(i) {
      if (i < 0) return;
      if (pins.net[i] >= 0) {
        pickNet(pins.net[i], false);
        scrollToNet(pins.net[i]);
      } else {
        const name = data.board.list === 1 ? pins.n1[i] : pins.n2[i];
        if (name) {
          pickBoardName(name, false);
        } else {
          picked = -1;
          pickedName = null;
          pickedPins = [i];
          afterPick(false);
        }
      }
    }
    function setSide(which) {
      if (which === side) return;
      // Keep the middle of the view where it is on the board.
      const cx = (side === 'b' ? -(width / 2 - ox) : (width / 2 - ox)) / s;
      side = which;
      ox = width / 2 - s * (side === 'b' ? -cx : cx);
      $('side-t').setAttribute('aria-checked', String(side === 't'));
      $('side-b').setAttribute('aria-checked', String(side === 'b'));
      tip.hidden = true;
      draw();
    }
    function zoom(f, px, py) {
      if (px === undefined) { px = width / 2; py = height / 2; }
      const ns = Math.min(Math.max(s * f, 1e-6), 1e4);
      ox = px - (px - ox) * ns / s;
      oy = py - (py - oy) * ns / s;
      s = ns;
      moved = true;
      draw();
    }
    function pan(dx, dy) { ox += dx; oy += dy; moved = true; draw(); }
    function bringIntoView(list) {
      if (list.length === 0) return;
      let here = list.filter(onSide);
      if (here.length === 0) {
        const other = side === 't' ? 'b' : 't';
        if (list.some((i) => pins.side[i] === other)) setSide(other);
        here = list.filter(onSide);
      }
      if (here.length === 0) return;
      let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
      for (const i of here) {
        x0 = Math.min(x0, pins.x[i]); x1 = Math.max(x1, pins.x[i]);
        y0 = Math.min(y0, pins.y[i]); y1 = Math.max(y1, pins.y[i]);
      }
      // Not closer than a fifth of the board, so that the pins keep their neighbourhood.
      fitTo(x0, y0, x1, y1, span / 5);
    }

    let drag = null;
    canvas.addEventListener('pointerdown', (e) => {
      drag = { x: e.clientX, y: e.clientY, moved: false };
      canvas.setPointerCapture(e.pointerId);
    });
    canvas.addEventListener('pointermove', (e) => {
      const r = canvas.getBoundingClientRect();
      const px = e.clientX - r.left, py = e.clientY - r.top;
      if (drag) {
        const dx = e.clientX - drag.x, dy = e.clientY - drag.y;
        if (drag.moved || Math.abs(dx) + Math.abs(dy) > 3) {
          drag.moved = true;
          drag.x = e.clientX;
          drag.y = e.clientY;
          tip.hidden = true;
          pan(dx, dy);
          return;
        }
      }
      showTip(pinAt(px, py), px, py);
    });
    canvas.addEventListener('pointerup', (e) => {
      const r = canvas.getBoundingClientRect();
      if (drag && !drag.moved) pickPin(pinAt(e.clientX - r.left, e.clientY - r.top));
      drag = null;
    });
    canvas.addEventListener('pointerleave', () => { tip.hidden = true; });
    canvas.addEventListener('wheel', (e) => {
      e.preventDefault();
      const r = canvas.getBoundingClientRect();
      zoom(Math.exp(-e.deltaY / 400), e.clientX - r.left, e.clientY - r.top);
    }, { passive: false });
    canvas.addEventListener('keydown', (e) => {
      const step = 40;
      if (!cursor) cursor = { x: width / 2, y: height / 2 };
      const keys = {
        ArrowLeft: () => pan(step, 0), ArrowRight: () => pan(-step, 0),
        ArrowUp: () => pan(0, step), ArrowDown: () => pan(0, -step),
        '+': () => zoom(1.25), '=': () => zoom(1.25), '-': () => zoom(0.8),
        0: () => { fitTo(bx0, by0, bx1, by1); draw(); },
        t: () => setSide('t'), b: () => setSide('b'),
        Enter: () => pickPin(pinAt(cursor.x, cursor.y)),
        Escape: () => { pickNet(-1, false); }
      };
      const f = keys[e.key];
      if (!f) return;
      e.preventDefault();
      f();
      const i = pinAt(cursor.x, cursor.y);
      showTip(i, cursor.x, cursor.y);
      draw();
    });
    canvas.addEventListener('blur', () => { cursor = null; tip.hidden = true; draw(); });
    $('side-t').addEventListener('click', () => setSide('t'));
    $('side-b').addEventListener('click', () => setSide('b'));
    $('zoom-in').addEventListener('click', () => zoom(1.25));
    $('zoom-out').addEventListener('click', () => zoom(0.8));
    $('fit').addEventListener('click', () => { fitTo(bx0, by0, bx1, by1); draw(); });
    window.addEventListener('resize', () => { if (resize()) draw(); });

    return {
      draw, setSide, bringIntoView, pinAt,
      side: () => side,
      toScreen: (x, y) => [sx(x), sy(y)],
      fit: () => { fitTo(bx0, by0, bx1, by1); draw(); },
      image: () => {
        paper = true;
        draw();
        const url = canvas.toDataURL('image/png');
        paper = false;
        draw();
        return url;
      }
    };
  }

  function legend() {
    const items = [
      ['a', '\u25A0+', 'added'], ['d', '\u25CB\u00D7', 'deleted'], ['m', '\u25C6', 'moved'],
      ['r', '\u25B2', 'renamed net'], ['c', '\u25CF', 'other pins of changed nets'], ['u', '\u25AA', 'unchanged']
    ];
    const colours = { a: '--add', d: '--del', m: '--moved', r: '--renamed', c: '--changed', u: '--faint' };
    const ul = $('legend');
    for (const [st, sign, word] of items) {
      const li = el('li');
      const sw = el('span', 'sw', sign);
      sw.style.color = 'var(' + colours[st] + ')';
      li.appendChild(sw);
      li.appendChild(document.createTextNode(word));
      ul.appendChild(li);
    }
    const b = data.board;
    $('board-note').textContent = 'The pins of ' + b.name + ' (File' + b.list + '), ' + b.units +
      (b.from_pins ? '; the file has no board edge: the outline is the pins\' extent.' : '.');
  }

  // ---- Start --------------------------------------------------------------
  header();
  setupSections();
  $('agree').hidden = sections.some((sec) => sec.items.length > 0);
  performance.mark('wrl-view-sections');
  if (data.board) {
    document.body.classList.add('has-board');
    $('board-view').hidden = false;
    legend();
    board = Board();
    board.draw();
  }
  let timer = 0;
  $('search').addEventListener('input', () => {
    clearTimeout(timer);
    timer = setTimeout(applySearch, 120);
  });
  $('search').addEventListener('keydown', (e) => {
    if (e.key === 'Enter') { clearTimeout(timer); applySearch(); }
    if (e.key === 'Escape') { $('search').value = ''; applySearch(); }
  });
  $('part').addEventListener('input', offerParts);
  $('part').addEventListener('change', () => {
    $('search').value = $('part').value.trim();
    applySearch();
  });
  $('clear').addEventListener('click', () => pickNet(-1, false));
  document.addEventListener('keydown', (e) => {
    if (e.key === '/' && document.activeElement !== $('search')) {
      e.preventDefault();
      $('search').focus();
    }
  });
  function renderAll() {
    for (const sec of sections) if (sec.rendered < sec.shown.length) renderMore(sec, sec.shown.length - 1);
  }
  window.addEventListener('beforeprint', () => {
    renderAll();
    if (board) {
      let img = $('print-board');
      if (!img) {
        img = el('img');
        img.id = 'print-board';
        img.alt = 'The board drawing';
        $('canvas-box').appendChild(img);
      }
      img.src = board.image();
    }
  });

  // What the tests and the curious can ask of the page.
  window.wrlView = {
    data,
    renderAll,
    search: (text) => { $('search').value = text; applySearch(); },
    pickNet: (id) => pickNet(id, true),
    pickedPins: () => pickedPins.slice(),
    pickedNet: () => picked,
    board: board,
    ready: true
  };
  document.documentElement.dataset.ready = '1';
  performance.mark('wrl-view-ready');
})();
