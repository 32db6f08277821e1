// main.js: the page started: the controls wired to the actions, and the
// first level drawn. The last of the page's script files, the one that runs.
'use strict';

// The level picker, the buttons beside it and the overview's links.
function wireLevels() {
  // The levels grouped by episode, the extra and the damaged ones marked.
  const picker = element('level');
  let group = null;
  game.levels.forEach((level, index) => {
    if (!group || group.dataset.episode !== String(level.info.episode)) {
      group = document.createElement('optgroup');
      group.label = `Episode ${level.info.episode}`;
      group.dataset.episode = String(level.info.episode);
      picker.append(group);
    }
    const option = document.createElement('option');
    option.value = String(index);
    option.textContent = levelLabel(level.info);
    if (level.damaged) option.className = 'damaged';
    if (level.diff && level.diff.status !== 'same') {
      option.textContent += ` (${level.diff.status})`;
      option.classList.add('changed');
    }
    group.append(option);
  });
  picker.addEventListener('change', () => goToLevel(Number(picker.value)));
  element('previous').addEventListener('click', () => goToLevel(state.index - 1));
  element('next').addEventListener('click', () => goToLevel(state.index + 1));
  element('overview-levels').addEventListener('click', (event) => {
    const link = event.target.closest('a[data-index]');
    if (!link) return;
    event.preventDefault();
    goToLevel(Number(link.dataset.index));
    // A findings count shows the findings, below the controls' bar.
    if (link.dataset.findings) {
      element('reach').scrollIntoView();
      window.scrollBy(0, -element('controls').offsetHeight);
    } else {
      window.scrollTo(0, 0);
    }
  });
}

function wireZoom() {
  element('zoom-in').addEventListener('click', () => stepZoom(1));
  element('zoom-out').addEventListener('click', () => stepZoom(-1));
  element('zoom-fit').addEventListener('click', zoomToFit);
}

function wireSwitches() {
  for (const name of Object.keys(state.show)) {
    if (typeof state.show[name] !== 'boolean') continue;
    const box = element(`show-${name}`);
    box.checked = state.show[name];
    box.addEventListener('change', () => {
      state.show[name] = box.checked;
      redrawPlan();
      if (name === 'areas') showAreas();
      if (name === 'reach') showReachNote();
    });
  }
  const skill = element('skill');
  skill.value = state.show.skill;
  skill.addEventListener('change', () => setSkill(skill.value));
}

// The plan: the pointer outlines a cell, a click or an arrow key chooses one.
function wirePlan() {
  const overlay = element('overlay');
  overlay.addEventListener('mousemove', (event) => {
    const {x, y} = cellAt(event);
    if (state.hover && state.hover.x === x && state.hover.y === y) return;
    state.hover = {x, y};
    redrawOverlay();
    showCell(x, y);
  });
  overlay.addEventListener('mouseleave', () => {
    state.hover = null;
    redrawOverlay();
    showCell(state.cursor.x, state.cursor.y);
  });
  overlay.addEventListener('click', (event) => {
    const {x, y} = cellAt(event);
    overlay.focus({preventScroll: true});
    chooseCell(x, y);
  });
  overlay.addEventListener('keydown', (event) => {
    const step = event.shiftKey ? 8 : 1;
    const moves = {ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step]};
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    chooseCell(state.cursor.x + move[0], state.cursor.y + move[1], {replace: true});
  });
}

// The page's keys, anywhere but in a field.
function wireKeys() {
  element('keys-button').addEventListener('click', showKeys);
  document.addEventListener('keydown', (event) => {
    // The keys' sheet, while open, takes Escape to close.
    if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement ||
        event.ctrlKey || event.metaKey || event.altKey || element('keys').open) return;
    const actions = {
      n: () => goToLevel(state.index + 1),
      PageDown: () => goToLevel(state.index + 1),
      p: () => goToLevel(state.index - 1),
      PageUp: () => goToLevel(state.index - 1),
      Home: () => goToLevel(0),
      End: () => goToLevel(game.levels.length - 1),
      '+': () => stepZoom(1),
      '=': () => stepZoom(1),
      '-': () => stepZoom(-1),
      f: zoomToFit,
      '/': () => element('search').focus(),
      r: () => toggleShow('reach'),
      c: () => toggleShow('areas'),
      1: () => setSkill('easy'),
      2: () => setSkill('medium'),
      3: () => setSkill('hard'),
      '?': showKeys,
      Escape: clearSearch,
      a: switchVersion,
    };
    const action = actions[event.key];
    if (!action) return;
    event.preventDefault();
    action();
  });
}

// The keys' sheet: ? or its button opens it, Escape or Close closes it.
function showKeys() {
  const sheet = element('keys');
  if (!sheet.open) sheet.showModal();
}

function wireSearch() {
  element('search').addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    clearSearch();
  });
  element('search-form').addEventListener('submit', (event) => {
    event.preventDefault();
    search(element('search').value);
  });
  // The field's own clearing (its x button) ends the search; Enter submits.
  element('search').addEventListener('search', () => {
    if (element('search').value === '') search('');
  });
  element('search-levels').addEventListener('click', (event) => {
    const link = event.target.closest('a[data-index]');
    if (!link) return;
    event.preventDefault();
    goToLevel(Number(link.dataset.index));
    revealFirstHit();
  });
}

// The legend's rows highlight their cells; the problems' and data words'
// links choose theirs.
function wirePanels() {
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
  for (const id of ['problems', 'data-words', 'change-list', 'reach-findings', 'reach-exits', 'info-link'])
    element(id).addEventListener('click', (event) => {
      const link = event.target.closest('a[data-x]');
      if (!link) return;
      event.preventDefault();
      chooseCell(Number(link.dataset.x), Number(link.dataset.y), {reveal: true});
    });
}

// The window: the colour preference, the address, printing.
function wireWindow() {
  window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
    cache.rulerInk = null;
    redrawRulers();
  });
  window.addEventListener('popstate', followAddress);
  window.addEventListener('hashchange', followAddress);
  window.addEventListener('beforeprint', buildPrintPages);
  window.addEventListener('afterprint', () => {
    element('print-levels').textContent = '';
  });
}

function wire() {
  wireLevels();
  wireZoom();
  wireSwitches();
  wirePlan();
  wireKeys();
  wireSearch();
  wirePanels();
  wireWindow();
}

// The benchmark's figures, as User Timing entries: the mark "planscan: first
// level drawn" (its time from the start of navigation), the measures
// "planscan: first level" (the work of that drawing alone) and "planscan:
// first panels" (that of the panels filled after it).
function start() {
  loadGame(readData(element('planscan-data').textContent));
  // What the page offers its tests and benchmarks.
  window.planscan = {data: game.data, state, showLevel, setZoom, levels: game.levels};
  document.title = game.data.title;
  element('title').textContent = game.data.title;
  element('source').textContent = `Drawn by ${game.data.program} from ${game.data.source.join(', ')} (${game.data.game}).` +
    (game.data.release ? ` ${game.data.release}.` : '');
  if (game.diff) {
    element('source').textContent += ` Compared with ${game.diff.old.title}: ${game.diff.old.release}.` +
      (game.diff.removed.length ? ` Levels it has and this one has not: ${game.diff.removed.map(
        (level) => `episode ${level.episode}, level ${level.level} (${level.name})`).join('; ')}.` : '');
  }
  wire();
  if (game.levels.length === 0) {
    element('level-title').textContent = 'This episode holds no level.';
    return;
  }
  const target = readAddress(location.hash);
  const first = target ? target.index : 0;
  // The first view is what f gives, but a small level is not drawn above
  // 32 pixels a cell.
  state.zoom = fittingZoom(game.levels[first].info, planRoom(), firstViewLargest);
  element('zoom-size').textContent = `${state.zoom} px`;
  performance.mark('planscan: first level started');
  state.index = -1;
  showPlan(first);
  performance.mark('planscan: first level drawn');
  performance.measure('planscan: first level', 'planscan: first level started', 'planscan: first level drawn');
  if (target && target.cell) chooseCell(target.cell.x, target.cell.y, {record: false, reveal: true});
  afterPaint(() => {
    performance.mark('planscan: first panels started');
    fillPanels();
    performance.measure('planscan: first panels', 'planscan: first panels started');
    whenIdle(buildOverview);
  });
}

// Runs work once the frame being made is painted: the first plan goes on
// screen before the browser fills and lays out the tables beside it. A
// page the browser does not paint (a tab in the background) gets it a
// moment later all the same.
function afterPaint(work) {
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    work();
  };
  requestAnimationFrame(() => setTimeout(run, 0));
  setTimeout(run, 250);
}

// Work that may wait until the browser has nothing else to do, within a
// second at the most.
function whenIdle(work) {
  if (typeof requestIdleCallback === 'function') requestIdleCallback(work, {timeout: 1000});
  else setTimeout(work, 0);
}
start();
