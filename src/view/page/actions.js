// actions.js: what the reader does: show a level, zoom, move the cursor,
// choose a cell or a legend row.
'use strict';

// Shows a level: the plan, then the panels (at once, unless panelsLater:
// the first level of a page, whose plan should be on screen before the
// browser builds the tables beside it).
function showLevel(index, panelsLater = false) {
  showPlan(index);
  if (panelsLater) setTimeout(fillPanels, 0);
  else fillPanels();
}

function showPlan(index) {
  const changed = index !== state.index;
  state.index = Math.max(0, Math.min(game.levels.length - 1, index));
  state.highlight = null;
  if (changed) state.chosen = false;
  const level = currentLevel();
  state.cursor = {
    x: Math.min(state.cursor.x, Math.max(0, level.info.width - 1)),
    y: Math.min(state.cursor.y, Math.max(0, level.info.height - 1)),
  };
  if (state.search) state.search.hits = searchHits(level, state.search.test);
  element('level').value = String(state.index);
  element('level-title').textContent = levelHeading(level.info);
  if (changed) state.showOld = false;
  if (level.diff) showChanges(level);
  redrawPlan();
  showCell(state.cursor.x, state.cursor.y);
}

function fillPanels() {
  showLegend();
  showProblems();
  showCounts();
  showInventory();
  showReach();
  showAreas();
  showSearchCount();
}

// A level chosen by the reader: shown, and kept in the address.
function goToLevel(index) {
  const bounded = Math.max(0, Math.min(game.levels.length - 1, index));
  if (bounded === state.index) return;
  showLevel(bounded);
  recordAddress();
}

function setZoom(zoom) {
  state.zoom = zoom;
  element('zoom-size').textContent = `${zoom} px`;
  redrawPlan();
}

// The largest zoom step, up to largest, at which a level (width and height
// in cells) fits a room of CSS pixels; the smallest step when none does.
function fittingZoom(level, room, largest = zoomSteps[zoomSteps.length - 1]) {
  let zoom = zoomSteps[0];
  for (const step of zoomSteps)
    if (step <= largest && level.width * step <= room.width && level.height * step <= room.height) zoom = step;
  return zoom;
}

// The CSS pixels the plan may fill: the page's width beside the panels at
// their narrowest (all of it when that would leave the plan less than half:
// the panels then go below), the window's height below the top of the
// stage, which is at most 80 % of the window, each less the rulers. It
// does not depend on the plan shown, so that the first view and f agree.
function planRoom() {
  const stage = element('stage');
  const main = stage.closest('main');
  const mainStyle = getComputedStyle(main);
  const across = main.clientWidth - parseFloat(mainStyle.paddingLeft) - parseFloat(mainStyle.paddingRight);
  const panels = main.querySelector('.panels');
  const beside = across - parseFloat(getComputedStyle(panels).minWidth) - parseFloat(mainStyle.columnGap || 0);
  const stageTop = stage.getBoundingClientRect().top + window.scrollY;
  const border = 2;
  return {
    width: (beside >= across / 2 ? beside : across) - rulerSize.left - border,
    height: Math.min(window.innerHeight * 0.8, window.innerHeight - stageTop - 8) - rulerSize.top - border,
  };
}

// The whole level in the window, beside the rulers (and, where there is
// room, beside the panels).
function zoomToFit() {
  setZoom(fittingZoom(currentLevel().info, planRoom()));
  element('stage').scrollTo(0, 0);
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

// A cell chosen: the cursor on it, the address naming it, and with reveal
// the plan scrolled (and the page) until it is on screen.
function chooseCell(x, y, {record = true, replace = false, reveal = false} = {}) {
  moveCursor(x, y);
  state.chosen = true;
  if (record) recordAddress(replace);
  if (reveal) revealCell(state.cursor.x, state.cursor.y);
}

function revealCell(x, y) {
  const stage = element('stage');
  const size = state.zoom;
  const rulers = {x: element('ruler-left').offsetWidth, y: element('ruler-top').offsetHeight};
  const left = x * size;
  const top = y * size;
  const view = {width: stage.clientWidth - rulers.x, height: stage.clientHeight - rulers.y};
  if (left < stage.scrollLeft || left + size > stage.scrollLeft + view.width)
    stage.scrollLeft = Math.max(0, left - view.width / 2);
  if (top < stage.scrollTop || top + size > stage.scrollTop + view.height)
    stage.scrollTop = Math.max(0, top - view.height / 2);
  const bounds = element('overlay').getBoundingClientRect();
  const cellTop = bounds.top + top;
  const header = element('controls').offsetHeight;
  if (cellTop < header || cellTop + size > window.innerHeight)
    window.scrollBy(0, cellTop - header - (window.innerHeight - header) / 2);
  element('overlay').focus({preventScroll: true});
}

function cellAt(event) {
  const bounds = element('overlay').getBoundingClientRect();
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

// A comparison's page: what became of the level, which version the plan
// shows, and its changed cells as links to them.
const changeMarkNames = ['object added', 'object removed', 'changed'];

function showChanges(level) {
  const {status, marks, renumbered} = level.diff;
  const version = state.showOld && level.old ? 'the old version' : 'the new version';
  const other = level.old ? ` (a: ${state.showOld ? 'the new one' : 'the old one'})` : '';
  element('diff-note').hidden = false;
  const what = {same: 'is the same', changed: 'was changed', replaced: 'was replaced', added: 'was added',
    damaged: 'is damaged in one version'}[status];
  element('diff-note').textContent = `Against ${game.diff.old.title}, this level ${what}.` +
    ` The plan shows ${version}${other}.`;
  element('changes').hidden = false;
  const count = marks.length / 3;
  element('changes-summary').textContent = `${count} ${count === 1 ? 'cell' : 'cells'} changed` +
    (renumbered ? `; ${renumbered} floor cells whose area codes were renumbered are not marked` : '') +
    (count > listLimit ? `; the first ${listLimit} listed` : '') + '.';
  const list = element('change-list');
  list.textContent = '';
  for (let k = 0; k < Math.min(marks.length, listLimit * 3); k += 3) {
    const [x, y, mark] = [marks[k], marks[k + 1], marks[k + 2]];
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.href = addressOf(state.index, {x, y});
    link.dataset.x = String(x);
    link.dataset.y = String(y);
    link.textContent = `${hex2(x)},${hex2(y)}`;
    item.append(link, ` ${changeMarkNames[mark]}`);
    list.append(item);
  }
}

// The a key of a comparison's page: the old version in place, or the new.
function switchVersion() {
  const level = currentLevel();
  if (!level.old) return;
  state.showOld = !state.showOld;
  showChanges(level);
  redrawPlan();
  showCell(state.cursor.x, state.cursor.y);
}
