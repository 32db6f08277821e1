// draw.js: a level's plan, its markers, the rulers and the overlay of
// highlight, search hits and cursor.
'use strict';

// Draws one level's plan into a 2D context at (0, 0), at scale device
// pixels a cell, with the switches given. Shared by the screen and the
// print pages. The pixels are made in one buffer and put at once: a level
// of thousands of markers is a few milliseconds of plain loops, where
// thousands of canvas calls would take several frames.
function drawPlan(context, level, scale, show, lettering = show.symbols &&
    scale >= game.data.symbolCellSize * (window.devicePixelRatio || 1)) {
  const {width, height} = level.info;
  // A level may be 0 cells wide or high: it has no pixels to put.
  if (width === 0 || height === 0) return;
  const {map, objects} = level.planes();
  const rowPixels = width * scale;
  const image = imageFor(context, rowPixels, height * scale);
  const pixels = new Uint32Array(image.data.buffer);

  // A row of cells: its first pixel row run by run of one colour, then
  // copied down the cells' height.
  const background = packed(game.data.colours.background);
  const colourAt = show.map ? cellColourer(level, show) : null;
  for (let y = 0; y < height; y++) {
    const first = y * scale * rowPixels;
    if (colourAt) {
      for (let x = 0, i = y * width; x < width; x++, i++)
        pixels.fill(colourAt(i), first + x * scale, first + (x + 1) * scale);
    } else if (show.map) {
      const cells = y * width;
      let start = 0;
      let colour = mapColour(map[cells]);
      for (let x = 1; x < width; x++) {
        const next = mapColour(map[cells + x]);
        if (next === colour) continue;
        pixels.fill(colour, first + start * scale, first + x * scale);
        start = x;
        colour = next;
      }
      pixels.fill(colour, first + start * scale, first + rowPixels);
    } else {
      pixels.fill(background, first, first + rowPixels);
    }
    for (let row = 1; row < scale; row++) pixels.copyWithin(first + row * rowPixels, first, first + rowPixels);
  }

  // Each value's marker pixels (null when its marker is not shown), looked
  // up once a drawing: a level of thousands of markers holds a few hundred
  // values.
  const grouped = new Array(largestGroupedValue + 1).fill(undefined);
  const above = new Map();
  const drawnOf = (value) => {
    const marker = markerOf(value);
    const drawn = markerShown(marker, show) && objectAtSkill(value, show) ? spritePixels(markerSprite(marker, scale, lettering), scale, rowPixels) : null;
    if (value > largestGroupedValue) above.set(value, drawn);
    else grouped[value] = drawn;
    return drawn;
  };
  for (let y = 0, i = 0; y < height; y++) {
    const rowFrom = y * scale * rowPixels;
    for (let x = 0; x < width; x++, i++) {
      const value = objects[i];
      if (value === 0) continue;
      let drawn = value > largestGroupedValue ? above.get(value) : grouped[value];
      if (drawn === undefined) drawn = drawnOf(value);
      if (drawn === null) continue;
      const {offsets, values, opaque} = drawn;
      const from = rowFrom + x * scale;
      for (let k = 0; k < opaque; k++) pixels[from + offsets[k]] = values[k];
      for (let k = opaque; k < offsets.length; k++) {
        const at = from + offsets[k];
        pixels[at] = blend(values[k], pixels[at], values[k] >>> 24);
      }
    }
  }
  context.putImageData(image, 0, 0);
}

// The colour of each map value as a pixel word, worked out the first
// time the value is drawn (0: not yet; a colour is always opaque).
function mapColour(value) {
  const known = cache.mapColours[value];
  if (known !== 0) return known;
  const group = groupOf('map', value);
  cache.mapColours[value] = packed(group ? group.colour : game.data.colours.unknown);
  return cache.mapColours[value];
}

// The pixel buffer of a canvas's plan, made again only when its size
// changes: a level switch then allocates nothing.
function imageFor(context, width, height) {
  let image = cache.images.get(context);
  if (!image || image.width !== width || image.height !== height) {
    image = context.createImageData(width, height);
    cache.images.set(context, image);
  }
  return image;
}

// A colour as the pixel words of an ImageData: red in the lowest byte.
function packed(colour) {
  const number = parseInt(colour.slice(1), 16);
  return (0xff000000 | (number & 0xff) << 16 | (number & 0xff00) | (number >> 16 & 0xff)) >>> 0;
}

// A letter's soft edge over an opaque pixel.
function blend(source, under, alpha) {
  const mix = (shift) => {
    const top = source >>> shift & 0xff;
    const bottom = under >>> shift & 0xff;
    return Math.round((top * alpha + bottom * (255 - alpha)) / 255) << shift;
  };
  return (0xff000000 | mix(16) | mix(8) | mix(0)) >>> 0;
}

// The pixels of a sprite that show, as offsets into a plan of rowPixels
// pixels a row with their values, the opaque ones first and then those
// that blend: a plan of thousands of markers then skips the transparent
// ones without looking at them.
function spritePixels(sprite, scale, rowPixels) {
  if (sprite.drawn && sprite.drawn.rowPixels === rowPixels) return sprite.drawn;
  const opaque = [];
  const partial = [];
  for (let row = 0; row < scale; row++)
    for (let column = 0; column < scale; column++) {
      const source = sprite[row * scale + column];
      const alpha = source >>> 24;
      if (alpha !== 0) (alpha === 255 ? opaque : partial).push([row * rowPixels + column, source]);
    }
  const all = opaque.concat(partial);
  sprite.drawn = {
    rowPixels,
    offsets: Int32Array.from(all, (pixel) => pixel[0]),
    values: Uint32Array.from(all, (pixel) => pixel[1]),
    opaque: opaque.length,
  };
  return sprite.drawn;
}

// Each marker is drawn once a size and its pixels kept: the plan copies
// them to the marker's cells. All are drawn on one small canvas, cleared
// between them: a canvas and its context for each marker took most of the
// first level's drawing.
function spriteContext(scale) {
  if (!cache.spriteCanvas) cache.spriteCanvas = document.createElement('canvas');
  if (cache.spriteCanvas.width !== scale || cache.spriteCanvas.height !== scale) {
    cache.spriteCanvas.width = scale;
    cache.spriteCanvas.height = scale;
  }
  const context = cache.spriteCanvas.getContext('2d', {willReadFrequently: true});
  context.clearRect(0, 0, scale, scale);
  return context;
}
function markerSprite(marker, scale, lettering) {
  // The last sprite a marker used, kept on it: a level switch looks up
  // thousands of markers.
  if (marker.sprite && marker.spriteScale === scale && marker.spriteLettering === lettering) return marker.sprite;
  const key = `${marker.shape} ${marker.colour} ${lettering ? marker.symbol : ''} ${scale}`;
  let sprite = cache.sprites.get(key);
  if (sprite) {
    Object.assign(marker, {sprite, spriteScale: scale, spriteLettering: lettering});
    return sprite;
  }
  if (cache.sprites.size > 4096) cache.sprites.clear();
  const context = spriteContext(scale);
  drawMarker(context, marker, 0, 0, scale);
  if (lettering && marker.shape !== 'small' && marker.symbol.trim() !== '') {
    context.font = `bold ${Math.floor(scale * 0.62)}px ui-monospace, monospace`;
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    context.fillStyle = marker.ink;
    context.fillText(marker.symbol, scale / 2, scale / 2 + 1);
  }
  sprite = new Uint32Array(context.getImageData(0, 0, scale, scale).data.buffer);
  cache.sprites.set(key, sprite);
  Object.assign(marker, {sprite, spriteScale: scale, spriteLettering: lettering});
  return sprite;
}

// The marker geometry, in whole device pixels of a cell of size s, as the
// program draws it into PNGs (png.cpp): a square fills the cell but for an
// inset of max(1, floor(s / 6)) pixels, a disc or a diamond stands in the
// same square, a small square is inset by max(1, floor(s / 3)). From 6
// pixels up all but the small ones get a 1-pixel dark outline. Discs and
// diamonds are runs of whole pixels, row by row, with the program's
// arithmetic, so that both draw the same pixels.
function drawMarker(context, marker, x, y, s) {
  const inset = Math.max(1, Math.floor(s / 6));
  const outline = s >= 6;
  if (marker.shape === 'small') {
    const small = Math.max(1, Math.floor(s / 3));
    context.fillStyle = marker.colour;
    context.fillRect(x + small, y + small, s - 2 * small, s - 2 * small);
    return;
  }
  if (marker.shape === 'disc' || marker.shape === 'diamond') {
    const diamond = marker.shape === 'diamond';
    const radius = s / 2 - inset;
    if (outline) {
      context.fillStyle = game.data.colours.outline;
      fillRound(context, x, y, s, radius, diamond);
    }
    context.fillStyle = marker.colour;
    fillRound(context, x, y, s, outline ? radius - 1 : radius, diamond);
    return;
  }
  if (outline) {
    context.fillStyle = game.data.colours.outline;
    context.fillRect(x + inset, y + inset, s - 2 * inset, s - 2 * inset);
    context.fillStyle = marker.colour;
    context.fillRect(x + inset + 1, y + inset + 1, s - 2 * inset - 2, s - 2 * inset - 2);
  } else {
    context.fillStyle = marker.colour;
    context.fillRect(x + inset, y + inset, s - 2 * inset, s - 2 * inset);
  }
}

// In each row of the square, the pixels whose centres lie inside.
function fillRound(context, x, y, size, radius, diamond) {
  const centre = size / 2;
  const r = Math.max(radius, 0.5);
  for (let row = 0; row < size; row++) {
    const dy = row + 0.5 - centre;
    let half = diamond ? r - Math.abs(dy) : r * r - dy * dy;
    if (half < 0) continue;
    if (!diamond) half = Math.sqrt(half);
    const first = Math.max(0, Math.ceil(centre - half - 0.5));
    const last = Math.min(size - 1, Math.floor(centre + half - 0.5));
    if (last >= first) context.fillRect(x + first, y + row, last - first + 1, 1);
  }
}

// Rulers: every step-th column and row named in hexadecimal, as the
// listings number them, and in decimal below (columns) or beside (rows).
function rulerStep(cellPixels, needed) {
  for (const step of [1, 2, 4, 8, 16, 32]) if (cellPixels * step >= needed) return step;
  return 64;
}

function drawRulers(context, level, scale, origin, ink, which) {
  const {width, height} = level.info;
  const font = Math.max(8, Math.min(11, Math.round(scale * 0.9)));
  context.fillStyle = ink;
  context.font = `${font}px ui-monospace, monospace`;
  context.textBaseline = 'top';
  context.textAlign = 'center';
  // A label wider or taller than its cell stays inside the ruler: the first
  // and last ones would be clipped at its ends.
  const half = context.measureText('00').width / 2 + 2;
  const across = rulerStep(scale, font * 2.2);
  for (let x = 0; which.columns && x < width; x += across) {
    const centre = Math.min(Math.max(origin.x + x * scale + scale / 2, origin.x + half),
      origin.x + width * scale - half);
    context.fillText(hex2(x), centre, origin.y - 2 * font - 3);
    context.fillText(decimal2(x), centre, origin.y - font - 2);
  }
  context.textAlign = 'right';
  context.textBaseline = 'middle';
  const down = rulerStep(scale, font * 1.1);
  for (let y = 0; which.rows && y < height; y += down) {
    const middle = Math.min(Math.max(origin.y + y * scale + scale / 2, origin.y + font / 2 + 2),
      origin.y + height * scale - font / 2 - 2);
    context.fillText(`${hex2(y)} ${decimal2(y)}`, origin.x - 3, middle);
  }
}

function redrawPlan() {
  const level = currentLevel();
  const ratio = window.devicePixelRatio || 1;
  state.scale = Math.max(1, Math.round(state.zoom * ratio));
  element('stage').hidden = level.damaged;
  element('damaged').hidden = !level.damaged;
  element('damaged-text').textContent = level.damaged ? level.info.failure : '';
  if (level.damaged) return;
  const width = level.info.width * state.scale;
  const height = level.info.height * state.scale;
  for (const canvas of [element('plan'), element('overlay')]) {
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    canvas.style.width = `${width / ratio}px`;
    canvas.style.height = `${height / ratio}px`;
  }
  drawPlan(element('plan').getContext('2d'), shownLevel(), state.scale, state.show);
  redrawRulers();
  redrawOverlay();
}

// The rulers' ink, the page's muted text colour (light or dark), read once
// for each preference: reading styles after the panels change would make
// the browser lay out the whole page again at every level switch.
// It is read from the style sheet's own rules, light or dark as the
// preference says: asking for the computed style before the first paint
// made the browser work out the style of the whole page then and there.
function rulerInk() {
  if (!cache.rulerInk) cache.rulerInk = mutedFromRules() ||
    getComputedStyle(document.documentElement).getPropertyValue('--muted').trim() || '#5d6575';
  return cache.rulerInk;
}

function mutedFromRules() {
  const dark = window.matchMedia('(prefers-color-scheme: dark)').matches;
  let found = '';
  const look = (rules, inDark) => {
    for (const rule of rules) {
      if (rule instanceof CSSMediaRule) {
        if (/prefers-color-scheme:\s*dark/.test(rule.conditionText)) look(rule.cssRules, true);
      } else if (rule instanceof CSSStyleRule && rule.selectorText === ':root' && inDark === dark) {
        found = rule.style.getPropertyValue('--muted').trim() || found;
      }
    }
  };
  try {
    for (const sheet of document.styleSheets) look(sheet.cssRules, false);
  } catch {
    return '';
  }
  return found;
}

// The screen's rulers: the top one as wide as the plan, the left one as
// tall, each drawn at the device's pixels.
function redrawRulers() {
  const level = currentLevel();
  const ratio = window.devicePixelRatio || 1;
  const ink = rulerInk();
  const top = element('ruler-top');
  const left = element('ruler-left');
  const size = rulerSize;
  const resize = (canvas, width, height) => {
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  };
  resize(top, element('plan').width, Math.round(size.top * ratio));
  resize(left, Math.round(size.left * ratio), element('plan').height);
  top.style.width = element('plan').style.width;
  top.style.height = `${size.top}px`;
  left.style.width = `${size.left}px`;
  left.style.height = element('plan').style.height;
  const scale = state.scale;
  // Drawn again only when what they show changes: levels of one size at
  // one zoom share their rulers.
  const drawn = `${level.info.width} ${level.info.height} ${scale} ${ratio} ${ink}`;
  if (cache.rulersDrawn === drawn) return;
  cache.rulersDrawn = drawn;
  for (const [canvas, origin] of [[top, {x: 0, y: top.height}], [left, {x: left.width, y: 0}]]) {
    const context = canvas.getContext('2d');
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.save();
    if (ratio !== 1) {
      context.scale(ratio, ratio);
      origin.x /= ratio;
      origin.y /= ratio;
    }
    drawRulers(context, level, scale / ratio, origin, ink, {columns: canvas === top, rows: canvas === left});
    context.restore();
  }
}

function inHighlight(level, index) {
  const {plane, group} = state.highlight;
  const value = level.planes()[plane][index];
  if (plane === 'objects' && value === 0) return false;
  const found = groupOf(plane, value);
  if (group === 'above') return !found;
  return found !== null && found.group === group;
}

// The cells that stay bright: a legend row's group, else the search hits.
function brightCells(level) {
  if (state.highlight) {
    const bright = new Uint8Array(level.cellCount);
    for (let i = 0; i < level.cellCount; i++) bright[i] = inHighlight(level, i) ? 1 : 0;
    return bright;
  }
  if (state.search) {
    const bright = new Uint8Array(level.cellCount);
    for (const i of state.search.hits) bright[i] = 1;
    return bright;
  }
  return null;
}

function outlineCell(context, x, y, s, outer, inner) {
  const line = Math.max(1, Math.round(s / 8));
  context.lineWidth = line;
  context.strokeStyle = outer;
  context.strokeRect(x * s + line / 2, y * s + line / 2, s - line, s - line);
  context.strokeStyle = inner;
  context.strokeRect(x * s + line * 1.5, y * s + line * 1.5, s - 3 * line, s - 3 * line);
}

function redrawOverlay() {
  const level = currentLevel();
  const context = element('overlay').getContext('2d');
  const s = state.scale;
  context.clearRect(0, 0, element('overlay').width, element('overlay').height);
  const bright = level.cellCount > 0 ? brightCells(level) : null;
  if (bright) {
    const {width, height} = level.info;
    const mask = new ImageData(width, height);
    for (let i = 0; i < level.cellCount; i++)
      if (!bright[i]) mask.data[i * 4 + 3] = dimAlpha;
    const small = document.createElement('canvas');
    small.width = width;
    small.height = height;
    small.getContext('2d').putImageData(mask, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(small, 0, 0, width * s, height * s);
  }
  if (state.search && !state.highlight) {
    context.lineWidth = Math.max(1, Math.round(s / 10));
    context.strokeStyle = '#00e5ff';
    for (const i of state.search.hits)
      context.strokeRect((i % level.info.width) * s + 0.5, Math.floor(i / level.info.width) * s + 0.5, s - 1, s - 1);
  }
  drawLinkArrow(context, level, s);
  // The cell under the pointer in white, the chosen cell in yellow.
  const {hover} = state;
  if (hover && (hover.x !== state.cursor.x || hover.y !== state.cursor.y))
    outlineCell(context, hover.x, hover.y, s, '#000000', '#ffffff');
  if (level.diff) drawChangeMarks(context, level, s);
  outlineCell(context, state.cursor.x, state.cursor.y, s, '#000000', '#ffd400');
}

// The colours of a comparison's marks, as the program's images draw them:
// an object added, an object removed, any other change.
const changeMarkColours = ['#00c853', '#ff1744', '#ffb300'];

// A comparison's changed cells, outlined inside in the colour of their mark;
// a removed object crossed as well.
function drawChangeMarks(context, level, s) {
  const marks = level.diff.marks;
  const width = Math.max(1, Math.floor(s / 6));
  context.lineWidth = width;
  for (let k = 0; k < marks.length; k += 3) {
    const [x, y, mark] = [marks[k], marks[k + 1], marks[k + 2]];
    context.strokeStyle = changeMarkColours[mark];
    context.strokeRect(x * s + width / 2, y * s + width / 2, s - width, s - width);
    if (mark === 1 && s >= 6) {
      context.beginPath();
      context.moveTo(x * s, y * s);
      context.lineTo(x * s + s, y * s + s);
      context.moveTo(x * s + s, y * s);
      context.lineTo(x * s, y * s + s);
      context.stroke();
    }
  }
}
