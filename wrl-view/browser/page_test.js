'use strict';
// The pages of wrl-view in headless Chromium: the header's counts and every
// section's rows against the JSON document, the search, picking a net and a
// pin, the pins where the IPC-D-356 file places them, the sides, the
// keyboard, and that nothing is requested from anywhere. Screenshots are
// kept in the output folder.
//   node page_test.js --wrl-view EXE --brax EXE --wrl-import EXE --chromium EXE
//                     --testdata DIR [--realdata DIR] [--real-boards DIR] --out DIR
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { Browser } = require('./cdp');

const args = {};
for (let k = 2; k < process.argv.length; k += 2) args[process.argv[k].replace(/^--/, '')] = process.argv[k + 1];
for (const k of ['wrl-view', 'brax', 'wrl-import', 'testdata', 'realdata', 'real-boards', 'out']) if (args[k]) args[k] = path.resolve(args[k]);
const out = args.out;
fs.mkdirSync(out, { recursive: true });

// The reports' dates fixed, so that the pages and their pictures are the same on every run.
const env = { ...process.env, SOURCE_DATE_EPOCH: '952334142' };
function run(exe, argv, cwd) {
  return execFileSync(exe, argv, { cwd: cwd || out, env, stdio: ['ignore', 'pipe', 'pipe'] }).toString();
}

/** The pins of an IPC-D-356 file by its fixed columns: node, net, side, x, y. */
function readD356(file) {
  const pins = new Map();
  for (const raw of fs.readFileSync(file, 'latin1').split('\n')) {
    const line = raw.replace(/\r/g, '');
    if (!/^3[12]7/.test(line)) continue;
    const ref = line.slice(20, 26).trim();
    if (ref === '' || ref === 'VIA') continue;
    const node = ref + '-' + line.slice(27, 31).trim();
    const m = /A(\d\d)X([ +-]?[ \d]*\d)Y([ +-]?[ \d]*\d)/.exec(line.slice(38));
    const num = (t) => Number(t.replace(/ /g, ''));
    const layer = Number(m[1]);
    const side = layer === 0 ? 'a' : layer === 1 ? 't' : 'b';
    if (pins.has(node)) {
      const p = pins.get(node);
      if (p.side !== side) p.side = 'a';
      continue;
    }
    pins.set(node, { node, net: line.slice(3, 17).trim(), side, x: num(m[2]), y: num(m[3]) });
  }
  return [...pins.values()];
}

/** The rows each section should show, from the document alone. */
function expectedRows(doc) {
  const body = [];
  for (const p of doc.pairs) {
    if (p.delete.length || p.add.length) {
      const entries = p.delete.map((n) => ['- ', n]).concat(p.add.map((n) => ['+ ', n]));
      entries.sort((a, b) => (a[1] < b[1] ? -1 : a[1] > b[1] ? 1 : 0));
      body.push([p.file1].concat(entries.map((e) => e[0] + e[1])).join(' '));
    }
    const reported = p.rename_reported === undefined ? p.renamed : p.rename_reported;
    if (reported) body.push('Rename net : ' + p.file1 + ' to ' + p.file2);
  }
  return {
    'sec-body': body,
    'sec-add': doc.add.map((n) => [n.name].concat(n.nodes.map((x) => '+ ' + x)).join(' ')),
    'sec-del': doc.delete.map((n) => [n.name].concat(n.nodes.map((x) => '- ' + x)).join(' ')),
    'sec-swaps': (doc.swapped_pins || []).map((s) => s.part + ' ' + s.pins[0] + ' on ' + s.file1_nets[0] +
      ' (File2: ' + s.file2_nets[0] + ') ' + s.pins[1] + ' on ' + s.file1_nets[1] + ' (File2: ' + s.file2_nets[1] + ')'),
    'sec-accepted': (doc.accepted || []).map((a) => a.file + ':' + a.line + ' ' + a.text + ' (' + a.kind + ')')
  };
}

const ROWS = `(() => { window.wrlView.renderAll(); const o = {};
  for (const s of document.querySelectorAll('.sec')) o[s.id] = s.hidden ? [] :
    [...s.querySelectorAll('.row')].map((r) => [...r.childNodes].map((c) => c.textContent.trim()).filter((t) => t).join(' '));
  return o; })()`;
const COUNTS = `Object.fromEntries([...document.querySelectorAll('#counts li')].map((li) => [li.dataset.count, Number(li.querySelector('b').textContent)]))`;

function rgb(hex) {
  const h = hex.replace('#', '');
  return [0, 2, 4].map((k) => parseInt(h.slice(k, k + 2), 16));
}
function near(a, b) { return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) < 40; }

async function pixel(page, x, y) {
  return page.eval(`(() => { const c = document.getElementById('board');
    const r = c.getBoundingClientRect(); const d = window.devicePixelRatio || 1;
    return [...c.getContext('2d').getImageData(Math.floor(${x} * d), Math.floor(${y} * d), 1, 1).data].slice(0, 3); })()`);
}
/** Whether some pixel of the 3 x 3 around x, y is near `want`. */
async function anyNear(page, x, y, want) {
  for (let dx = -1; dx <= 1; dx++) for (let dy = -1; dy <= 1; dy++) if (near(await pixel(page, x + dx, y + dy), want)) return true;
  return false;
}
async function colour(page, name) {
  return rgb(await page.eval(`getComputedStyle(document.documentElement).getPropertyValue('${name}').trim()`));
}
/** The canvas's place on the page, to turn canvas pixels into mouse positions. */
async function canvasBox(page) {
  return page.eval(`(() => { const r = document.getElementById('board').getBoundingClientRect(); return [r.left, r.top]; })()`);
}
async function toScreen(page, x, y) { return page.eval(`window.wrlView.board.toScreen(${x}, ${y})`); }
async function pickedNodes(page) {
  return (await page.eval(`window.wrlView.pickedPins().map((i) => window.wrlView.data.pins.node[i])`)).sort();
}
async function clickNetButton(page, selector) {
  const [x, y] = await page.eval(`(() => { const b = document.querySelector(${JSON.stringify(selector)});
    b.scrollIntoView({ block: 'center' }); const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  await page.click(x, y);
}
function fileUrl(file) { return 'file://' + path.resolve(file).split(path.sep).map(encodeURIComponent).join('/'); }

async function openPage(browser, file) {
  const page = await browser.newPage(1400, 900);
  const url = fileUrl(file);
  await page.open(url);
  assert.strictEqual(await page.eval(`document.documentElement.dataset.ready`), '1', 'the page starts');
  page.url = url;
  return page;
}
function noRequestLeft(page) {
  // data: addresses (the printed drawing) never leave the page.
  const away = page.requests.filter((u) => u !== page.url && !u.startsWith('data:'));
  assert.deepStrictEqual(away, [], 'requests beyond the page itself');
  assert.deepStrictEqual(page.errors, [], 'script errors');
}

/** Every pin of the visible side drawn at the file's place, by one similarity. */
async function checkPlaces(page, pins, side) {
  const shown = pins.filter((p) => p.side === side || p.side === 'a');
  assert(shown.length >= 2, 'pins on the ' + side + ' side');
  const board = await colour(page, '--board');
  const at = [];
  for (const p of shown) at.push(await toScreen(page, p.x, p.y));
  // screen = (a + s x, b - s y) on the top, (a - s x, b - s y) seen from below.
  const mirror = side === 'b' ? -1 : 1;
  let i = 1;
  while (i < shown.length && shown[i].x === shown[0].x) i++;
  const s = mirror * (at[i][0] - at[0][0]) / (shown[i].x - shown[0].x);
  assert(s > 0, 'a positive scale');
  for (let k = 0; k < shown.length; k++) {
    const p = shown[k];
    assert(Math.abs(at[k][0] - (at[0][0] + mirror * s * (p.x - shown[0].x))) < 0.01, p.node + ' x');
    assert(Math.abs(at[k][1] - (at[0][1] - s * (p.y - shown[0].y))) < 0.01, p.node + ' y');
    const [x, y] = at[k];
    if (x < 0 || y < 0 || x > 690 || y > 780) continue;  // outside the canvas once zoomed
    // Some of the 3 x 3 pixels around the place are not the board's.
    let drawn = false;
    for (let dx = -1; dx <= 1 && !drawn; dx++) for (let dy = -1; dy <= 1 && !drawn; dy++) drawn = !near(await pixel(page, x + dx, y + dy), board);
    assert(drawn, p.node + ' is drawn at ' + x.toFixed(1) + ',' + y.toFixed(1));
  }
}

async function constructedBoard(browser) {
  const doc = JSON.parse(fs.readFileSync(path.join(args.testdata, 'view.json'), 'utf8'));
  const board = path.join(args.testdata, 'view-board.d356');
  run(args['wrl-view'], [path.join(args.testdata, 'view.json'), '--board', board, '-o', 'view.html']);
  const page = await openPage(browser, path.join(out, 'view.html'));

  assert.deepStrictEqual(await page.eval(COUNTS),
    { changed: 2, renamed: 1, add: 1, delete: 2, swaps: 0, left_out: 0, accepted: 0 });
  const rows = await page.eval(ROWS);
  assert.deepStrictEqual(rows, {
    'sec-body': ['VCC + R2-2', 'NET7 + U1-4', 'Rename net : CLK to CLOCK'],
    'sec-swaps': [], 'sec-add': ['NEWNET + R3-1 + R3-2'],
    'sec-del': ['DATA - U1-4', 'OLDNET - J1-2 - R2-1'], 'sec-accepted': []
  });
  assert.deepStrictEqual(rows, expectedRows(doc));
  await page.screenshot(path.join(out, 'view-light.png'));

  // The search: every section at once, by part and by net name.
  await page.eval(`window.wrlView.search('u1')`);
  assert.deepStrictEqual(await page.eval(ROWS), {
    'sec-body': ['VCC + R2-2', 'NET7 + U1-4', 'Rename net : CLK to CLOCK'],
    'sec-swaps': [], 'sec-add': [], 'sec-del': ['DATA - U1-4'], 'sec-accepted': []
  });
  assert.deepStrictEqual(await page.eval(`[...document.querySelectorAll('#part-view tbody tr')].map((r) => [...r.cells].map((c) => c.textContent))`), [
    ['U1-1', 'GND', 'GND', 'unchanged'],
    ['U1-2', 'VCC', 'VCC', 'on a changed net'],
    ['U1-3', 'CLK', 'CLOCK', 'on a renamed net'],
    ['U1-4', 'DATA', 'NET7', 'moved (deleted from one net, added to another)']
  ]);
  // The part's pins are the ones picked on the board.
  assert.deepStrictEqual(await pickedNodes(page), ['U1-1', 'U1-2', 'U1-3', 'U1-4']);
  await page.screenshot(path.join(out, 'view-search-u1.png'));
  await page.eval(`window.wrlView.search('oldnet')`);
  assert.deepStrictEqual(await page.eval(ROWS), {
    'sec-body': [], 'sec-swaps': [], 'sec-add': [], 'sec-del': ['OLDNET - J1-2 - R2-1'], 'sec-accepted': []
  });
  await page.eval(`window.wrlView.search('')`);
  assert.strictEqual(await page.eval(`document.getElementById('part-view').hidden`), true);
  assert.deepStrictEqual(await pickedNodes(page), []);

  // The pins where the file places them, on each side.
  const pins = readD356(board);
  await checkPlaces(page, pins, 't');

  // Picking a net highlights exactly its pins: the ones on it and the one moved onto it.
  await clickNetButton(page, '#sec-body .row[data-kind="pair"]:nth-child(2) button.net');
  assert.deepStrictEqual(await pickedNodes(page), ['R1-2', 'U1-4']);
  const pick = await colour(page, '--pick');
  for (const p of pins.filter((q) => q.side !== 'b')) {
    const [x, y] = await toScreen(page, p.x, p.y);
    const isPicked = p.node === 'R1-2' || p.node === 'U1-4';
    assert.strictEqual(near(await pixel(page, x, y), pick), isPicked, p.node + ' marked as picked');
  }
  assert.deepStrictEqual(await page.eval(`[...document.querySelectorAll('.row.picked')].map((r) => r.textContent)`), ['NET7+ U1-4']);
  await page.screenshot(path.join(out, 'view-picked-net7.png'));

  // Hovering a pin names it and its net on both sides; picking it picks its net.
  const [cx, cy] = await canvasBox(page);
  const u14 = pins.find((p) => p.node === 'U1-4');
  let [x, y] = await toScreen(page, u14.x, u14.y);
  await page.mouse('mouseMoved', cx + x, cy + y);
  assert.strictEqual(await page.eval(`document.getElementById('tip').textContent`),
    'U1-4\nFile1: DATA\nFile2: NET7\nmoved (deleted from one net, added to another)');
  const r11 = pins.find((p) => p.node === 'R1-1');
  [x, y] = await toScreen(page, r11.x, r11.y);
  await page.click(cx + x, cy + y);
  assert.deepStrictEqual(await pickedNodes(page), ['R1-1', 'U1-3']);
  assert.deepStrictEqual(await page.eval(`[...document.querySelectorAll('.row.picked')].map((r) => r.dataset.kind)`), ['rename']);
  await page.screenshot(path.join(out, 'view-hover.png'));

  // The bottom, seen from below.
  await page.eval(`document.getElementById('side-b').click()`);
  assert.strictEqual(await page.eval(`window.wrlView.board.side()`), 'b');
  await checkPlaces(page, pins, 'b');
  const u11 = pins.find((p) => p.node === 'U1-1');
  [x, y] = await toScreen(page, u11.x, u11.y);
  if (x >= 0 && y >= 0) assert(near(await pixel(page, x, y), await colour(page, '--board')), 'a top pin is not drawn on the bottom');
  await page.screenshot(path.join(out, 'view-bottom.png'));

  // The keyboard: "/" goes to the search; Enter on a net picks it; keys move the board.
  await page.eval(`document.activeElement.blur()`);
  await page.key('/');
  assert.strictEqual(await page.eval(`document.activeElement.id`), 'search');
  await page.eval(`document.querySelector('#sec-del .row[data-kind="delete"] button.net').focus()`);
  await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
  assert.deepStrictEqual(await pickedNodes(page), ['U1-4']);
  await page.eval(`document.getElementById('board').focus()`);
  const before = await toScreen(page, 0, 0);
  await page.key('t');
  await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 });
  assert.strictEqual(await page.eval(`window.wrlView.board.side()`), 't');
  assert.notDeepStrictEqual(await toScreen(page, 0, 0), before, 'the arrow moves the board');

  // Dark and print.
  await page.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-color-scheme', value: 'dark' }] });
  await page.eval(`window.wrlView.board.fit()`);
  await page.screenshot(path.join(out, 'view-dark.png'));
  await page.send('Emulation.setEmulatedMedia', { media: 'print', features: [] });
  await page.eval(`window.dispatchEvent(new Event('beforeprint'))`);
  assert.strictEqual(await page.eval(`getComputedStyle(document.getElementById('tools')).display`), 'none');
  assert.strictEqual(await page.eval(`getComputedStyle(document.getElementById('print-board')).display`), 'block');
  await page.screenshot(path.join(out, 'view-print.png'), true);
  noRequestLeft(page);
}

async function documentWithoutBoard(browser) {
  run(args['wrl-view'], ['-o', 'accepted.html', path.join(args.testdata, 'view-accepted.json')]);
  const doc = JSON.parse(fs.readFileSync(path.join(args.testdata, 'view-accepted.json'), 'utf8'));
  const page = await openPage(browser, path.join(out, 'accepted.html'));
  assert.strictEqual(await page.eval(`document.getElementById('board-view').hidden`), true);
  assert.deepStrictEqual(await page.eval(COUNTS),
    { changed: 1, renamed: 0, add: 0, delete: 0, swaps: 1, left_out: 3, accepted: 2 });
  const rows = await page.eval(ROWS);
  assert.deepStrictEqual(rows, {
    'sec-body': ['VCC - U2-14 + U4-14'],
    'sec-swaps': ['R7 R7-1 on NET_A (File2: NET_B) R7-2 on NET_B (File2: NET_A)'],
    'sec-add': [], 'sec-del': [],
    'sec-accepted': ['board.accept:3 rename CLK CLOCK (rename)', 'board.accept:4 delete OLDNET (delete)']
  });
  assert.deepStrictEqual(rows, expectedRows(doc));
  const lists = await page.eval(`[...document.querySelectorAll('#lists dd')].map((d) => d.textContent)`);
  assert.deepStrictEqual(lists, ['a.wrl  (5 nets)', 'b.wrl  (5 nets)',
    '--ignore-case no, --ignore-single yes, --pin-swaps yes, --ignore-renames yes, --anonymous N$*, --accept board.accept',
    'Mon Mar 06 09:15:42 2000', 'a.rep']);
  assert.strictEqual(await page.eval(`document.getElementById('closing').textContent`), 'End of compare : Mon Mar 06 09:15:42 2000');
  // A part found through the accepted differences' and swaps' nodes.
  await page.eval(`window.wrlView.search('r7')`);
  const found = await page.eval(ROWS);
  assert.deepStrictEqual(found['sec-swaps'].length, 1);
  assert.deepStrictEqual(found['sec-body'], []);
  await page.screenshot(path.join(out, 'accepted.png'));
  noRequestLeft(page);
}

/** A published board's test netlist against its wire list with one pin moved. */
async function realBoard(browser) {
  const ipc = args.realdata && path.join(args.realdata, 'sources', 'pcb-tools-sample.ipc');
  if (!ipc || !fs.existsSync(ipc)) {
    console.log('SKIP the published board: ' + (ipc || '(no real-data folder)') + ' is not there');
    return;
  }
  fs.copyFileSync(ipc, path.join(out, 'sample.ipc'));
  run(args['wrl-import'], ['sample.ipc', 'sample-layout.wrl']);
  const pins = readD356(ipc);
  // The "schematic": the layout's list with C3-1 moved onto the net of C4-2.
  const layout = fs.readFileSync(path.join(out, 'sample-layout.wrl'), 'latin1');
  const moved = 'C3-1', target = pins.find((p) => p.node === 'C4-2').net;
  const nets = [];
  for (const line of layout.split('\r\n')) {
    if (!line.startsWith('  ') || line.trim() === '') continue;
    const name = line.slice(2, 26).trim();
    const nodes = line.slice(26).trim().split(/\s+/).filter((n) => n);
    if (name) nets.push({ name, nodes }); else nets[nets.length - 1].nodes.push(...nodes);
  }
  for (const n of nets) n.nodes = n.nodes.filter((x) => x !== moved);
  nets.find((n) => n.name === target).nodes.push(moved);
  // Two nodes a line, as the wire list's lines hold them.
  const text = ['% Fenmark converter   the sample board with C3-1 moved', '', ''];
  for (const n of nets.filter((q) => q.nodes.length)) {
    for (let k = 0; k < n.nodes.length; k += 2) {
      text.push('  ' + (k === 0 ? n.name : '').padEnd(24) + n.nodes.slice(k, k + 2).map((x) => x.padEnd(20)).join(''));
    }
  }
  fs.writeFileSync(path.join(out, 'sample-schematic.wrl'), text.join('\r\n') + '\r\n', 'latin1');
  run(args.brax, ['--json', 'sample.json', 'sample-layout.wrl', 'sample-schematic.wrl', 'sample.rep']);
  run(args['wrl-view'], ['sample.json', '--board', 'sample.ipc', '-o', 'sample.html', '--svg', 'sample.svg']);
  const doc = JSON.parse(fs.readFileSync(path.join(out, 'sample.json'), 'utf8'));
  const page = await openPage(browser, path.join(out, 'sample.html'));
  assert.deepStrictEqual(await page.eval(ROWS), expectedRows(doc));
  const counts = await page.eval(COUNTS);
  assert.strictEqual(counts.changed, doc.pairs.filter((p) => p.delete.length || p.add.length).length);
  assert.strictEqual(counts.add, doc.add.length);
  assert.strictEqual(counts.delete, doc.delete.length);
  await checkPlaces(page, pins, 't');
  // The moved pin stands out in the colour of a moved pin, everywhere else faint or marked.
  const c31 = pins.find((p) => p.node === moved);
  assert.strictEqual(await page.eval(`window.wrlView.data.pins.st[window.wrlView.data.pins.node.indexOf('${moved}')]`), 'm');
  let [x, y] = await toScreen(page, c31.x, c31.y);
  assert(await anyNear(page, x, y, await colour(page, '--moved')), 'the moved pin is marked');
  await page.screenshot(path.join(out, 'real-board.png'));
  // Picking the moved pin's new net brings it in view, picked.
  const [cx, cy] = await canvasBox(page);
  await page.click(cx + x, cy + y);
  assert((await pickedNodes(page)).includes(moved));
  [x, y] = await toScreen(page, c31.x, c31.y);
  assert(near(await pixel(page, x, y), await colour(page, '--pick')), 'the moved pin is picked');
  await page.screenshot(path.join(out, 'real-board-picked.png'));
  // Picking each changed net picks exactly its pins: the board's pins of that
  // net and the ones the comparison adds to it.
  for (const [k, p] of doc.pairs.entries()) {
    if (!p.delete.length && !p.add.length) continue;
    const want = pins.filter((q) => q.net === p.file1 || p.add.includes(q.node)).map((q) => q.node).sort();
    await clickNetButton(page, '#sec-body .row[data-kind="pair"] button.net[data-net="' +
      (await page.eval(`window.wrlView.data.nets.findIndex((n) => n[1] === ${JSON.stringify(p.file1)})`)) + '"]');
    assert.deepStrictEqual(await pickedNodes(page), want, 'the pins of ' + p.file1 + ' (pair ' + k + ')');
  }
  noRequestLeft(page);
}

/**
 * A published KiCad board: its schematic netlist against its own IPC-D-356
 * file with two pins' nets exchanged (NAME-swapped.d356 beside NAME.d356 and
 * NAME.kicad.net in the repository's real boards), through the README's
 * recipe: the pins that changed nets are marked on the board.
 */
async function kicadPair(browser) {
  const dir = args['real-boards'];
  const swapped = dir && fs.readdirSync(dir).find((f) => /-swapped\.d356$/.test(f));
  assert(swapped, 'a NAME-swapped.d356 among the real boards in ' + dir);
  const base = swapped.replace(/-swapped\.d356$/, '');
  fs.copyFileSync(path.join(dir, swapped), path.join(out, 'pair.d356'));
  fs.copyFileSync(path.join(dir, base + '.kicad.net'), path.join(out, 'pair.kicad.net'));
  run(args['wrl-import'], ['pair.kicad.net', 'pair-schematic.wrl']);
  run(args['wrl-import'], ['pair.d356', 'pair-layout.wrl']);
  run(args.brax, ['--ignore-renames', '--ignore-single', '--json', 'pair.json', 'pair-layout.wrl',
    'pair-schematic.wrl', 'pair.rep']);
  run(args['wrl-view'], ['pair.json', '--board', 'pair.d356', '-o', 'pair.html']);
  const doc = JSON.parse(fs.readFileSync(path.join(out, 'pair.json'), 'utf8'));
  const page = await openPage(browser, path.join(out, 'pair.html'));
  assert.deepStrictEqual(await page.eval(ROWS), expectedRows(doc));
  // Every node that one net loses and another gains has moved, and is marked so.
  const deleted = new Set(doc.pairs.flatMap((p) => p.delete));
  const moved = [...new Set(doc.pairs.flatMap((p) => p.add))].filter((n) => deleted.has(n)).sort();
  assert(moved.length >= 2, 'the exchanged pins are moved nodes: ' + moved.join(' '));
  const pins = readD356(path.join(out, 'pair.d356'));
  // The board seen from the side that holds the first exchanged pin.
  const side = pins.find((p) => p.node === moved[0]).side === 'b' ? 'b' : 't';
  if (side === 'b') await page.eval(`document.getElementById('side-b').click()`);
  assert.strictEqual(await page.eval(`window.wrlView.board.side()`), side);
  await checkPlaces(page, pins, side);
  for (const node of moved) {
    assert.strictEqual(await page.eval(`window.wrlView.data.pins.st[window.wrlView.data.pins.node.indexOf('${node}')]`),
      'm', node + ' is a moved pin');
    const pin = pins.find((p) => p.node === node);
    if (pin.side !== side && pin.side !== 'a') continue;
    const [x, y] = await toScreen(page, pin.x, pin.y);
    assert(await anyNear(page, x, y, await colour(page, '--moved')), node + ' is marked on the board');
  }
  await page.screenshot(path.join(out, 'kicad-pair.png'));
  noRequestLeft(page);
}

/** A document of today's brax with accepted differences, against the page. */
async function acceptedFromBrax(browser) {
  for (const f of ['view-layout.wrl', 'view-schematic.wrl']) fs.copyFileSync(path.join(args.testdata, f), path.join(out, f));
  fs.writeFileSync(path.join(out, 'view.accept'), 'rename CLK CLOCK\nnode VCC +R2-2  # reviewed\ndelete OLDNET\n');
  execFileSync(args.brax, ['--accept', 'view.accept', '--json', 'view-accepted-brax.json', 'view-layout.wrl',
    'view-schematic.wrl', 'view-accepted-brax.rep'], { cwd: out, stdio: 'ignore', env });
  run(args['wrl-view'], ['view-accepted-brax.json', '--board', path.join(args.testdata, 'view-board.d356'), '-o', 'view-accepted-brax.html']);
  const doc = JSON.parse(fs.readFileSync(path.join(out, 'view-accepted-brax.json'), 'utf8'));
  const page = await openPage(browser, path.join(out, 'view-accepted-brax.html'));
  const rows = await page.eval(ROWS);
  assert.deepStrictEqual(rows, expectedRows(doc));
  assert.deepStrictEqual(rows['sec-accepted'], ['view.accept:1 rename CLK CLOCK (rename)',
    'view.accept:2 node VCC +R2-2 (node)', 'view.accept:3 delete OLDNET (delete)']);
  assert.deepStrictEqual(await page.eval(COUNTS),
    { changed: 1, renamed: 0, add: 1, delete: 1, swaps: 0, left_out: 0, accepted: 3 });
  assert.strictEqual(await page.eval(`document.getElementById('closing').textContent`), 'End of compare : ' + doc.date);
  assert.strictEqual(await page.eval(`document.getElementById('agree').hidden`), true);
  noRequestLeft(page);

  // Lists that agree: no section, and the page says so.
  run(args.brax, ['--json', 'same.json', 'view-layout.wrl', 'view-layout.wrl', 'same.rep']);
  run(args['wrl-view'], ['same.json', '-o', 'same.html']);
  const same = await openPage(browser, path.join(out, 'same.html'));
  assert.deepStrictEqual(await same.eval(ROWS), { 'sec-body': [], 'sec-swaps': [], 'sec-add': [], 'sec-del': [], 'sec-accepted': [] });
  assert.strictEqual(await same.eval(`document.getElementById('agree').hidden`), false);
  noRequestLeft(same);
}

(async () => {
  const browser = Browser.launch(args.chromium);
  let failed = 0;
  try {
    for (const test of [constructedBoard, documentWithoutBoard, acceptedFromBrax, kicadPair, realBoard]) {
      try {
        await test(browser);
        console.log('PASS ' + test.name);
      } catch (e) {
        failed++;
        console.log('FAIL ' + test.name + ': ' + (e.stack || e));
      }
    }
  } finally {
    await browser.close();
  }
  console.log('screenshots in ' + out);
  if (failed) {
    if (browser.stderr) console.log('chromium said:\n' + browser.stderr);
    process.exit(1);
  }
})();
