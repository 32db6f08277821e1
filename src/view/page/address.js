// address.js: the page's address names the level and the chosen cell, and
// the browser's history steps through them.
'use strict';

// A level's address names its episode and level, and the chosen cell:
// #e1l05, #e1l05:1f,2a (column, row, in hexadecimal as the listings).
function addressOf(index, cell) {
  const info = game.levels[index].info;
  const episode = info.episode || game.data.episode;
  return `#e${episode}l${decimal2(info.level)}` + (cell ? `:${hex2(cell.x)},${hex2(cell.y)}` : '');
}

function currentAddress() {
  return addressOf(state.index, state.chosen ? state.cursor : null);
}

// The level index and cell an address names, or null when it names none
// of this page's.
function readAddress(hash) {
  const match = /^#e(\d+)l(\d+)(?::([0-9a-f]+),([0-9a-f]+))?$/i.exec(hash);
  if (!match) return null;
  const [episode, number] = [Number(match[1]), Number(match[2])];
  const index = game.levels.findIndex((level) =>
    (level.info.episode || game.data.episode) === episode && level.info.level === number);
  if (index < 0) return null;
  const cell = match[3] === undefined ? null : {x: parseInt(match[3], 16), y: parseInt(match[4], 16)};
  return {index, cell};
}

// Keeps the address in step with what is shown: a new history entry for
// each choice, so that back and forward step through them.
function recordAddress(replace = false) {
  const address = currentAddress();
  if (location.hash === address) return;
  try {
    if (replace) history.replaceState(null, '', address);
    else history.pushState(null, '', address);
  } catch {
    location.hash = address;
  }
}

// Shows what the address names; an address naming nothing of this page
// (the page's own, before any choice) is its first level.
function followAddress() {
  const target = readAddress(location.hash) || {index: 0, cell: null};
  if (target.index !== state.index) showLevel(target.index);
  if (target.cell) chooseCell(target.cell.x, target.cell.y, {record: false, reveal: true});
  else if (state.chosen) {
    state.chosen = false;
    redrawOverlay();
  }
}
