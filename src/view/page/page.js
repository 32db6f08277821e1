// page.js: the level viewer of a planscan-view page. It reads the episode
// embedded in the page, draws the chosen level on a canvas and keeps the cell
// information, the legend, the problems and the value counts in step with it.
// Plain script, no library: the page must open from a file with no network.
'use strict';

(function () {
  // ---------------------------------------------------------------- constants

  // Cell sizes in CSS pixels that the zoom steps through; whole numbers keep
  // every cell edge on a pixel boundary, so the plan stays crisp.
  const zoomSteps = [2, 3, 4, 6, 8, 10, 12, 16, 20, 24, 32, 48];
  const defaultZoom = 12;
  const fitSize = {width: 800, height: 720};  // CSS pixels the first level may fill
  const symbolZoom = 16;  // smallest cell with room for a readable symbol
  const printCellSize = 10;
  const largestGroupedValue = 0x1ff;
  const dimAlpha = 150;  // how far cells outside a highlight are darkened

  // ---------------------------------------------------------------- state

  const element = (id) => document.getElementById(id);
  const data = readData();
  const mapGroups = new Map(data.mapGroups.map((group) => [group.group, group]));
  const objectGroups = new Map(data.objectGroups.map((group) => [group.group, group]));
  const levels = data.levels.map(prepareLevel);

  const state = {
    index: 0,            // the level shown, an index into levels
    zoom: defaultZoom,   // CSS pixels per cell
    scale: 1,            // device pixels per cell (zoom times the pixel ratio)
    cursor: {x: 0, y: 0},
    highlight: null,     // {plane: 'map' | 'objects', group: number | 'above'} or null
    show: {map: true, objects: true, trivial: false, enemies: true, codes: false, symbols: true},
  };

  // Milliseconds: firstDraw is the time from the start of navigation to the
  // end of the first level's drawing, firstLevel the work of that drawing
  // alone, lastSwitch the work of the last level change, lastParts how it
  // divides (decoding the planes, drawing the plan, filling the panels).
  const timings = {firstDraw: null, firstLevel: null, lastSwitch: null};

  const plan = element('plan');
  const overlay = element('overlay');

  // ---------------------------------------------------------------- data

  function readData() {
    const text = element('planscan-data').textContent;
    const parsed = JSON.parse(text);
    if (parsed.format !== 1 || !Array.isArray(parsed.levels))
      throw new Error('planscan-view: this page holds no level data');
    return parsed;
  }

  // A plane as stored in the page: base64 of a byte stream of tokens, each an
  // unsigned LEB128 number t. An even t is a run: (t >> 1) + 1 copies of the
  // number that follows; an odd t is (t >> 1) + 1 numbers taken as they are.
  function decodePlane(text, cellCount) {
    const bytes = atob(text);
    const cells = new Uint16Array(cellCount);
    let at = 0;
    const next = () => {
      let value = 0;
      let shift = 0;
      let byte;
      do {
        byte = bytes.charCodeAt(at++);
        value |= (byte & 0x7f) << shift;
        shift += 7;
      } while (byte & 0x80 && at < bytes.length);
      return value;
    };
    let out = 0;
    while (at < bytes.length && out < cellCount) {
      const token = next();
      const count = (token >> 1) + 1;
      if (token & 1) {
        for (let i = 0; i < count && out < cellCount; i++) cells[out++] = next();
      } else {
        const value = next();
        cells.fill(value, out, Math.min(cellCount, out + count));
        out += count;
      }
    }
    return cells;
  }

  function prepareLevel(level) {
    const cellCount = level.width * level.height;
    return {
      info: level,
      cellCount,
      decoded: null,
      planes() {
        if (!this.decoded)
          this.decoded = {
            map: decodePlane(level.map, cellCount),
            objects: decodePlane(level.objects, cellCount),
          };
        return this.decoded;
      },
    };
  }

  // The group of a value, or null for a value above 1ff, which has none.
  function groupOf(plane, value) {
    if (value > largestGroupedValue) return null;
    if (plane === 'map') return mapGroups.get(data.mapValueGroups[value]);
    return objectGroups.get(data.objectValueGroups[value]);
  }

  // How an object value is drawn: null for no object (value 0), else its
  // marker kind and colour. The program draws the same markers into PNGs.
  function markerOf(value) {
    if (value === 0) return null;
    const group = groupOf('objects', value);
    if (!group) return {kind: 'code', colour: data.colours.code, symbol: ''};
    return {kind: kindOf(group), colour: group.colour, symbol: group.symbol};
  }

  // Object group types 3 and 1 are the enemy and the trivial type.
  function kindOf(group) {
    return group.type === 3 ? 'enemy' : group.type === 1 ? 'trivial' : 'item';
  }

  function markerShown(marker, show) {
    if (!marker || !show.objects) return false;
    if (marker.kind === 'code') return show.codes;
    if (marker.kind === 'enemy') return show.enemies;
    if (marker.kind === 'trivial') return show.trivial;
    return true;
  }

  function rgbOf(colour) {
    const number = parseInt(colour.slice(1), 16);
    return [(number >> 16) & 0xff, (number >> 8) & 0xff, number & 0xff];
  }

  // Dark text on light colours, light text on dark ones.
  function inkFor(colour) {
    const [red, green, blue] = rgbOf(colour);
    return red * 299 + green * 587 + blue * 114 > 128000 ? '#000000' : '#ffffff';
  }

  // ---------------------------------------------------------------- text

  const hex = (value) => value.toString(16);
  const hex2 = (value) => value.toString(16).padStart(2, '0');
  const position = (x, y) => `column ${hex2(x)} (${x}), row ${hex2(y)} (${y})`;

  function escapeHtml(text) {
    return String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
  }

  // Levels 11 to 14 are the episode's extra levels (a secret floor and the like).
  function levelLabel(level) {
    return `${level.level}${level.extra ? ' (extra level)' : ''}: ${level.name}`;
  }

  // ---------------------------------------------------------------- drawing

  // Draws one level's plan into a 2D context at scale device pixels a cell,
  // with the switches given. Shared by the screen and the print pages.
  function drawPlan(context, level, scale, show) {
    const {width, height} = level.info;
    const {map, objects} = level.planes();
    context.imageSmoothingEnabled = false;

    // The map plane row by row, one rectangle per run of cells of one colour:
    // a few hundred fills where a plane has thousands of cells.
    const colourCache = new Map();
    const colourOf = (value) => {
      let colour = colourCache.get(value);
      if (colour === undefined) {
        const group = groupOf('map', value);
        colour = group ? group.colour : data.colours.unknown;
        colourCache.set(value, colour);
      }
      return colour;
    };
    if (!show.map) {
      context.fillStyle = data.colours.background;
      context.fillRect(0, 0, width * scale, height * scale);
    }
    for (let y = 0; show.map && y < height; y++) {
      let x = 0;
      while (x < width) {
        const colour = colourOf(map[y * width + x]);
        let end = x + 1;
        while (end < width && colourOf(map[y * width + end]) === colour) end++;
        context.fillStyle = colour;
        context.fillRect(x * scale, y * scale, (end - x) * scale, scale);
        x = end;
      }
    }

    const lettering = show.symbols && scale >= symbolZoom * (window.devicePixelRatio || 1);
    if (lettering) {
      context.font = `bold ${Math.floor(scale * 0.62)}px ui-monospace, monospace`;
      context.textAlign = 'center';
      context.textBaseline = 'middle';
    }
    for (let i = 0; i < level.cellCount; i++) {
      if (objects[i] === 0) continue;
      const marker = markerOf(objects[i]);
      if (!markerShown(marker, show)) continue;
      const x = (i % width) * scale;
      const y = Math.floor(i / width) * scale;
      drawMarker(context, marker, x, y, scale);
      if (lettering && marker.symbol.trim() !== '') {
        context.fillStyle = inkFor(marker.colour);
        context.fillText(marker.symbol, x + scale / 2, y + scale / 2 + 1);
      }
    }
  }

  // The marker geometry, in whole device pixels of a cell of size s: items
  // fill the cell but for an inset of max(1, floor(s / 6)) pixels, enemies are
  // a disc in the same square, trivial objects and codes a small square inset
  // by max(1, floor(s / 3)). From 6 pixels up items and enemies get a 1-pixel
  // dark outline.
  function drawMarker(context, marker, x, y, s) {
    const inset = Math.max(1, Math.floor(s / 6));
    const outline = s >= 6;
    if (marker.kind === 'trivial' || marker.kind === 'code') {
      const small = Math.max(1, Math.floor(s / 3));
      context.fillStyle = marker.colour;
      context.fillRect(x + small, y + small, s - 2 * small, s - 2 * small);
      return;
    }
    if (marker.kind === 'enemy') {
      const radius = s / 2 - inset;
      if (outline) {
        context.fillStyle = data.colours.outline;
        circle(context, x + s / 2, y + s / 2, radius);
      }
      context.fillStyle = marker.colour;
      circle(context, x + s / 2, y + s / 2, outline ? radius - 1 : radius);
      return;
    }
    if (outline) {
      context.fillStyle = data.colours.outline;
      context.fillRect(x + inset, y + inset, s - 2 * inset, s - 2 * inset);
      context.fillStyle = marker.colour;
      context.fillRect(x + inset + 1, y + inset + 1, s - 2 * inset - 2, s - 2 * inset - 2);
    } else {
      context.fillStyle = marker.colour;
      context.fillRect(x + inset, y + inset, s - 2 * inset, s - 2 * inset);
    }
  }

  function circle(context, x, y, radius) {
    context.beginPath();
    context.arc(x, y, Math.max(radius, 0.5), 0, 2 * Math.PI);
    context.fill();
  }

  function currentLevel() {
    return levels[state.index];
  }

  function redrawPlan() {
    const level = currentLevel();
    const ratio = window.devicePixelRatio || 1;
    state.scale = Math.max(1, Math.round(state.zoom * ratio));
    const width = level.info.width * state.scale;
    const height = level.info.height * state.scale;
    for (const canvas of [plan, overlay]) {
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
      canvas.style.width = `${width / ratio}px`;
      canvas.style.height = `${height / ratio}px`;
    }
    const context = plan.getContext('2d');
    context.clearRect(0, 0, width, height);
    drawPlan(context, level, state.scale, state.show);
    redrawOverlay();
  }

  function inHighlight(level, index) {
    const {plane, group} = state.highlight;
    const value = level.planes()[plane][index];
    if (plane === 'objects' && value === 0) return false;
    const found = groupOf(plane, value);
    if (group === 'above') return !found;
    return found !== null && found.group === group;
  }

  function redrawOverlay() {
    const level = currentLevel();
    const context = overlay.getContext('2d');
    const s = state.scale;
    context.clearRect(0, 0, overlay.width, overlay.height);
    if (state.highlight && level.cellCount > 0) {
      const {width, height} = level.info;
      const mask = new ImageData(width, height);
      for (let i = 0; i < level.cellCount; i++)
        if (!inHighlight(level, i)) mask.data[i * 4 + 3] = dimAlpha;
      const small = document.createElement('canvas');
      small.width = width;
      small.height = height;
      small.getContext('2d').putImageData(mask, 0, 0);
      context.imageSmoothingEnabled = false;
      context.drawImage(small, 0, 0, width * s, height * s);
    }
    const {x, y} = state.cursor;
    const line = Math.max(1, Math.round(s / 8));
    context.lineWidth = line;
    context.strokeStyle = '#000000';
    context.strokeRect(x * s + line / 2, y * s + line / 2, s - line, s - line);
    context.strokeStyle = '#ffd400';
    context.strokeRect(x * s + line * 1.5, y * s + line * 1.5, s - 3 * line, s - 3 * line);
  }

  // ---------------------------------------------------------------- panels

  function showCell(x, y) {
    const level = currentLevel();
    const {width, height} = level.info;
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const index = y * width + x;
    const {map, objects} = level.planes();
    element('info-position').textContent = position(x, y);
    describeValue('map', map[index]);
    describeValue('object', objects[index]);
  }

  function describeValue(name, value) {
    const group = groupOf(name === 'map' ? 'map' : 'objects', value);
    element(`info-${name}-value`).textContent = hex(value);
    const symbol = element(`info-${name}-symbol`);
    symbol.textContent = group ? group.symbol : '';
    symbol.title = group ? `with two characters: ${group.pair}` : '';
    symbol.hidden = !group;
    element(`info-${name}-description`).textContent = group
      ? group.description + (group.unknown ? ' (no group in the configuration)' : '')
      : 'above 1ff: no group';
  }

  function showLegend() {
    const level = currentLevel();
    const {map, objects} = level.planes();
    const tally = (plane, cells) => {
      const counts = new Map();
      for (let i = 0; i < level.cellCount; i++) {
        if (plane === 'objects' && cells[i] === 0) continue;
        const group = groupOf(plane, cells[i]);
        const key = group ? group.group : 'above';
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      return [...counts.entries()].sort((a, b) =>
        a[0] === 'above' ? 1 : b[0] === 'above' ? -1 : a[0] - b[0]);
    };
    const rows = [];
    const section = (plane, title, counts) => {
      rows.push(`<tbody><tr><th colspan="4">${title}</th></tr>`);
      for (const [key, cells] of counts) {
        const group = key === 'above' ? null : (plane === 'map' ? mapGroups : objectGroups).get(key);
        const colour = group ? group.colour : plane === 'map' ? data.colours.unknown : data.colours.code;
        let shape = '';
        if (plane === 'objects') {
          const kind = group ? kindOf(group) : 'code';
          shape = kind === 'enemy' ? ' disc' : kind === 'trivial' || kind === 'code' ? ' small' : '';
        }
        const chosen = state.highlight && state.highlight.plane === plane &&
          state.highlight.group === key ? ' class="chosen"' : '';
        rows.push(`<tr tabindex="0" data-plane="${plane}" data-group="${key}"${chosen}>` +
          `<td><span class="swatch${shape}" style="background:${colour}"></span></td>` +
          `<td><code class="symbol">${group ? escapeHtml(group.symbol) : ''}</code></td>` +
          `<td>${group ? escapeHtml(group.description) : 'values above 1ff (no group)'}</td>` +
          `<td class="number">${cells}</td></tr>`);
      }
      rows.push('</tbody>');
    };
    rows.push('<thead><tr><th></th><th>Symbol</th><th>Group</th><th class="number">Cells</th></tr></thead>');
    section('map', 'Map plane', tally('map', map));
    section('objects', 'Object plane', tally('objects', objects));
    element('legend').innerHTML = rows.join('');
  }

  function showProblems() {
    const level = currentLevel();
    const {width} = level.info;
    const {map, objects} = level.planes();
    const unknown = [];
    const above = [];
    const note = (list, index, plane, value) => {
      const x = index % width;
      const y = Math.floor(index / width);
      list.push(`<li><a href="#" data-x="${x}" data-y="${y}">${position(x, y)}</a>: ` +
        `${plane} value <code>${hex(value)}</code></li>`);
    };
    for (let i = 0; i < level.cellCount; i++) {
      for (const [plane, cells] of [['map', map], ['object', objects]]) {
        const value = cells[i];
        const group = groupOf(plane === 'map' ? 'map' : 'objects', value);
        if (!group) note(above, i, plane, value);
        else if (group.unknown) note(unknown, i, plane, value);
      }
    }
    element('problems-title').textContent = `Problems (${unknown.length + above.length})`;
    const parts = [];
    parts.push(`<h3>No group in the configuration (${unknown.length})</h3>`);
    parts.push(unknown.length ? `<ul class="unknown">${unknown.join('')}</ul>` : '<p class="note">None.</p>');
    parts.push(`<h3>Values above 1ff (${above.length})</h3>`);
    parts.push(above.length ? `<ul class="above">${above.join('')}</ul>` : '<p class="note">None.</p>');
    element('problems').innerHTML = parts.join('');
  }

  function showCounts() {
    const {counts} = currentLevel().info;
    element('counts-note').textContent = counts ? '' : currentLevel().info.extra ?
      "PLANSCAN's count table leaves this level out: it counts levels 0 to 10 only." :
      "PLANSCAN's count table leaves this level out: its offset is not above that of the level counted before it.";
    const table = (id, plane, title, pairs) => {
      const rows = [`<caption>${title}</caption>`,
        '<thead><tr><th class="number">Value</th><th class="number">Cells</th><th>Symbol</th><th>Group</th></tr></thead><tbody>'];
      for (let i = 0; pairs && i < pairs.length; i += 2) {
        const group = groupOf(plane, pairs[i]);
        rows.push(`<tr><td class="number"><code>${hex(pairs[i])}</code></td>` +
          `<td class="number">${pairs[i + 1]}</td>` +
          `<td><code class="symbol">${escapeHtml(group.symbol)}</code></td>` +
          `<td>${escapeHtml(group.description)}</td></tr>`);
      }
      rows.push('</tbody>');
      element(id).innerHTML = rows.join('');
    };
    table('counts-map', 'map', 'Map data', counts && counts.map);
    table('counts-objects', 'objects', 'Object data', counts && counts.objects);
  }

  // ---------------------------------------------------------------- actions

  // Shows a level: the plan at once, the panels at once too unless
  // panelsLater (the first level of a page, whose plan should be on screen
  // before the browser builds the tables beside it).
  function showLevel(index, panelsLater = false) {
    const started = performance.now();
    state.index = Math.max(0, Math.min(levels.length - 1, index));
    state.highlight = null;
    const level = currentLevel();
    state.cursor = {
      x: Math.min(state.cursor.x, Math.max(0, level.info.width - 1)),
      y: Math.min(state.cursor.y, Math.max(0, level.info.height - 1)),
    };
    element('level').value = String(state.index);
    element('level-title').textContent = `Level ${levelLabel(level.info)}`;
    level.planes();
    const decoded = performance.now();
    redrawPlan();
    const drawn = performance.now();
    showCell(state.cursor.x, state.cursor.y);
    const panels = () => {
      const from = performance.now();
      showLegend();
      showProblems();
      showCounts();
      timings.lastParts.panels = performance.now() - from;
    };
    timings.lastSwitch = drawn - started;
    timings.lastParts = {decode: decoded - started, plan: drawn - decoded, panels: null};
    if (panelsLater) {
      setTimeout(panels, 0);
    } else {
      panels();
      timings.lastSwitch = performance.now() - started;
    }
  }

  function setZoom(zoom) {
    state.zoom = zoom;
    element('zoom-size').textContent = `${zoom} px`;
    redrawPlan();
  }

  // The largest zoom step at which the level fits the first view, within
  // the default and 32 pixels: small levels are shown large.
  function fittingZoom(level) {
    let zoom = defaultZoom;
    for (const step of zoomSteps)
      if (step >= defaultZoom && step <= 32 && level.width * step <= fitSize.width &&
          level.height * step <= fitSize.height) zoom = step;
    return zoom;
  }

  function stepZoom(direction) {
    const at = zoomSteps.indexOf(state.zoom);
    const next = zoomSteps[Math.max(0, Math.min(zoomSteps.length - 1, at + direction))];
    if (next !== state.zoom) setZoom(next);
  }

  function moveCursor(x, y) {
    const {width, height} = currentLevel().info;
    state.cursor = {
      x: Math.max(0, Math.min(width - 1, x)),
      y: Math.max(0, Math.min(height - 1, y)),
    };
    redrawOverlay();
    showCell(state.cursor.x, state.cursor.y);
  }

  // Moves the cursor to a cell and brings it into view.
  function goToCell(x, y) {
    moveCursor(x, y);
    const stage = element('stage');
    const size = state.zoom;
    stage.scrollLeft = Math.max(0, x * size - stage.clientWidth / 2);
    stage.scrollTop = Math.max(0, y * size - stage.clientHeight / 2);
    overlay.focus({preventScroll: true});
  }

  function cellAt(event) {
    const bounds = overlay.getBoundingClientRect();
    const x = Math.floor((event.clientX - bounds.left) / state.zoom);
    const y = Math.floor((event.clientY - bounds.top) / state.zoom);
    return {x, y};
  }

  function chooseHighlight(plane, key) {
    const group = key === 'above' ? 'above' : Number(key);
    const same = state.highlight && state.highlight.plane === plane && state.highlight.group === group;
    state.highlight = same ? null : {plane, group};
    for (const row of element('legend').querySelectorAll('tr[data-plane]'))
      row.classList.toggle('chosen', !same && row.dataset.plane === plane &&
        row.dataset.group === String(key));
    redrawOverlay();
  }

  // ---------------------------------------------------------------- print

  function buildPrintPages() {
    const parts = element('print-levels');
    parts.textContent = '';
    for (const level of levels) {
      const canvas = document.createElement('canvas');
      canvas.width = level.info.width * printCellSize;
      canvas.height = level.info.height * printCellSize;
      drawPlan(canvas.getContext('2d'), level, printCellSize, {...state.show, symbols: false});
      const section = document.createElement('section');
      section.className = 'print-level';
      const title = document.createElement('h2');
      title.textContent = `${data.title}, level ${levelLabel(level.info)}`;
      const image = document.createElement('img');
      image.alt = title.textContent;
      image.src = canvas.toDataURL('image/png');
      section.append(title, image);
      parts.append(section);
    }
  }

  // ---------------------------------------------------------------- wiring

  function wire() {
    const picker = element('level');
    levels.forEach((level, index) => {
      const option = document.createElement('option');
      option.value = String(index);
      option.textContent = levelLabel(level.info);
      picker.append(option);
    });
    picker.addEventListener('change', () => showLevel(Number(picker.value)));
    element('previous').addEventListener('click', () => showLevel(state.index - 1));
    element('next').addEventListener('click', () => showLevel(state.index + 1));
    element('zoom-in').addEventListener('click', () => stepZoom(1));
    element('zoom-out').addEventListener('click', () => stepZoom(-1));

    for (const name of Object.keys(state.show)) {
      const box = element(`show-${name}`);
      box.checked = state.show[name];
      box.addEventListener('change', () => {
        state.show[name] = box.checked;
        redrawPlan();
      });
    }

    overlay.addEventListener('mousemove', (event) => {
      const {x, y} = cellAt(event);
      showCell(x, y);
    });
    overlay.addEventListener('mouseleave', () => {
      showCell(state.cursor.x, state.cursor.y);
    });
    overlay.addEventListener('click', (event) => {
      const {x, y} = cellAt(event);
      overlay.focus({preventScroll: true});
      moveCursor(x, y);
    });
    overlay.addEventListener('keydown', (event) => {
      const step = event.shiftKey ? 8 : 1;
      const moves = {ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step]};
      const move = moves[event.key];
      if (!move) return;
      event.preventDefault();
      moveCursor(state.cursor.x + move[0], state.cursor.y + move[1]);
    });

    document.addEventListener('keydown', (event) => {
      if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement ||
          event.ctrlKey || event.metaKey || event.altKey) return;
      const actions = {
        n: () => showLevel(state.index + 1),
        PageDown: () => showLevel(state.index + 1),
        p: () => showLevel(state.index - 1),
        PageUp: () => showLevel(state.index - 1),
        '+': () => stepZoom(1),
        '=': () => stepZoom(1),
        '-': () => stepZoom(-1),
      };
      const action = actions[event.key];
      if (!action) return;
      event.preventDefault();
      action();
    });

    element('legend').addEventListener('click', (event) => {
      const row = event.target.closest('tr[data-plane]');
      if (row) chooseHighlight(row.dataset.plane, row.dataset.group);
    });
    element('legend').addEventListener('keydown', (event) => {
      const row = event.target.closest('tr[data-plane]');
      if (!row || (event.key !== 'Enter' && event.key !== ' ')) return;
      event.preventDefault();
      chooseHighlight(row.dataset.plane, row.dataset.group);
    });
    element('problems').addEventListener('click', (event) => {
      const link = event.target.closest('a[data-x]');
      if (!link) return;
      event.preventDefault();
      goToCell(Number(link.dataset.x), Number(link.dataset.y));
    });

    window.addEventListener('beforeprint', buildPrintPages);
    window.addEventListener('afterprint', () => {
      element('print-levels').textContent = '';
    });
  }

  function start() {
    document.title = data.title;
    element('title').textContent = data.title;
    element('source').textContent = `Drawn by ${data.program} from ${data.source.join(', ')}.`;
    wire();
    if (levels.length === 0) {
      element('level-title').textContent = 'This episode holds no level.';
      return;
    }
    state.zoom = fittingZoom(levels[0].info);
    element('zoom-size').textContent = `${state.zoom} px`;
    showLevel(0, true);
    timings.firstDraw = performance.now();
    timings.firstLevel = timings.lastSwitch;
  }

  // What the page offers its tests and benchmarks.
  window.planscan = {data, state, timings, showLevel, setZoom, levels};

  start();
})();
