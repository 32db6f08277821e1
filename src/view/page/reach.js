// reach.js: what a player can reach, as the program works it out for each
// skill: the plan shaded by region, the objects of the skill chosen, the
// findings with links to their cells, the exits, the game's totals for
// 100 %, what the reach does not model, the floors by area code, and the
// cells whose data words name another cell or a floor.
'use strict';

// The letters of a cell's region, in the order the page data numbers them:
// reached with nothing, after a key or card, through a push wall, never; a
// wall. A cell's number holds its letter at each skill, easy + 5 medium +
// 25 hard.
const reachLetters = 'oksu#';
const skillNames = ['easy', 'medium', 'hard'];

function skillIndex(skill) {
  const index = skillNames.indexOf(skill);
  return index < 0 ? skillNames.length - 1 : index;
}

function reachLetter(code, skill) {
  return reachLetters[Math.floor(code / 5 ** skillIndex(skill)) % 5];
}

// An object value's skills as the page data gives them: 0 every skill, 1
// medium and hard, 2 hard only.
function placedAtSkill(tier, skill) {
  return tier === 0 || (tier === 1 && skill !== 'easy') || (tier === 2 && skill === 'hard');
}

// The tables of the page data's flat lists, filled once.
function loadReach(data) {
  game.mapArea = new Int16Array(largestGroupedValue + 1).fill(-1);
  game.objectTier = new Uint8Array(largestGroupedValue + 1);
  const areas = data.mapAreas || [];
  for (let i = 0; i + 1 < areas.length; i += 2) game.mapArea[areas[i]] = areas[i + 1];
  const tiers = data.objectTiers || [];
  for (let i = 0; i + 1 < tiers.length; i += 2) game.objectTier[tiers[i]] = tiers[i + 1];
}

// A level's cell numbers, decoded when first asked for; null for a level
// without a reach (one that did not read).
function reachCodes(level) {
  const reach = level.info.reach;
  if (!reach || level.cellCount === 0) return null;
  if (!level.reachCodes) level.reachCodes = decodePlane(reach.rows, level.cellCount);
  return level.reachCodes;
}

// A level's reach at a skill: {exits, totals, notModelled}, the notes as
// text; a skill the page data gives as 0 is the one before it.
function skillReach(info, skill, notes) {
  if (!info.reach) return null;
  let at = skillIndex(skill);
  while (at > 0 && info.reach.skills[at] === 0) at--;
  const [exits, totals, notModelled] = info.reach.skills[at];
  return {
    exits: exits.map(([x, y, kind, reachable, needs]) => ({x, y, kind, reachable, needs})),
    totals: totals.map(([name, min, max, reachableMin, reachableMax]) => ({name, min, max, reachableMin, reachableMax})),
    notModelled: notModelled.map((index) => notes[index]),
  };
}

// The findings of a level that hold at a skill, as {x, y, text}; x and y
// null for one about the whole level.
function findingsAt(info, skill) {
  if (!info.reach) return [];
  const bit = 1 << skillIndex(skill);
  return info.reach.findings.filter((finding) => finding[2] & bit)
    .map(([x, y, , text]) => ({x, y, text}));
}

// A number, or a range where chance decides it.
const range = (min, max) => (min === max ? String(min) : `${min}-${max}`);

// A total summed over levels: each part added.
function addTotals(sum, totals) {
  for (const total of totals) {
    const into = sum.find((kept) => kept.name === total.name);
    if (!into) sum.push({...total});
    else for (const part of ['min', 'max', 'reachableMin', 'reachableMax']) into[part] += total[part];
  }
  return sum;
}

// A pixel word of the shading: half the shade over the colour, as the
// program shades its PNGs.
function shadePixel(colour, shade) {
  let mixed = 0;
  for (let shift = 0; shift <= 16; shift += 8)
    mixed |= (((colour >>> shift & 0xff) + (shade >>> shift & 0xff)) >> 1) << shift;
  return (0xff000000 | mixed) >>> 0;
}

// Each area code its own colour: hues a golden angle apart, so that codes
// next to each other differ most, in two lightnesses.
function areaColour(area) {
  const hue = (area * 137.508) % 360;
  const light = area % 2 === 0 ? 0.62 : 0.48;
  const saturation = 0.65;
  const c = (1 - Math.abs(2 * light - 1)) * saturation;
  const x = c * (1 - Math.abs(((hue / 60) % 2) - 1));
  const m = light - c / 2;
  const [r, g, b] = hue < 60 ? [c, x, 0] : hue < 120 ? [x, c, 0] : hue < 180 ? [0, c, x]
    : hue < 240 ? [0, x, c] : hue < 300 ? [x, 0, c] : [c, 0, x];
  return '#' + [r, g, b].map((part) => Math.round((part + m) * 255).toString(16).padStart(2, '0')).join('');
}

// The colour of each cell as the switches give it (map colours, floors by
// area code, the reach shading), or null when neither the reach nor the
// areas are shown: the plan then draws the map colours run by run.
function cellColourer(level, show) {
  if (!show.reach && !show.areas) return null;
  const {map} = level.planes();
  const codes = show.reach ? reachCodes(level) : null;
  const divisor = 5 ** skillIndex(show.skill);
  const colours = game.data.colours;
  const shades = [0, packed(colours.reachKey), packed(colours.reachSecret), packed(colours.reachNever), 0];
  const areaPixels = new Map();
  return (i) => {
    const value = map[i];
    let colour = mapColour(value);
    const area = show.areas && value <= largestGroupedValue ? game.mapArea[value] : -1;
    if (area >= 0) {
      colour = areaPixels.get(area);
      if (colour === undefined) {
        colour = packed(areaColour(area));
        areaPixels.set(area, colour);
      }
    }
    if (codes) {
      const shade = shades[Math.floor(codes[i] / divisor) % 5];
      if (shade) colour = shadePixel(colour, shade);
    }
    return colour;
  };
}

// Whether the object of a value is drawn at the skill chosen.
function objectAtSkill(value, show) {
  return !show.skill || value > largestGroupedValue || placedAtSkill(game.objectTier[value], show.skill);
}

// What a cell's data word names, where the reach reads it: {kind, to}, the
// cell named as {x, y} or the floor; null for none.
function linkOf(level, index) {
  const reach = level.info.reach;
  if (!reach || !reach.links.length) return null;
  if (!level.linkByCell) level.linkByCell = new Map(reach.links.map((link) => [link[0], link]));
  const link = level.linkByCell.get(index);
  if (!link) return null;
  const [, kind, target] = link;
  if (kind === 'floor' || kind === 'elevator') return {kind, floor: target};
  const {width} = level.info;
  return {kind, to: {x: target % width, y: Math.floor(target / width)}};
}

const cellName = (x, y) => `${hex2(x)},${hex2(y)}`;

// The cell panel's line for a link: a door trigger's door, a teleporter's
// destination, the floor an elevator's red card unlocks.
function showCellLink(level, x, y) {
  const box = element('info-link');
  const link = level.cellCount ? linkOf(level, y * level.info.width + x) : null;
  box.hidden = !link;
  if (!link) return;
  const anchor = element('info-link-target');
  const words = {door: 'opens the door at ', cell: 'leads to ', floor: 'leads to floor ',
    elevator: link.floor >= 0 ? `opens the floor picker; the red access card unlocks floor ${link.floor}`
      : 'opens the floor picker'};
  element('info-link-what').textContent = words[link.kind];
  if (!link.to) {
    anchor.removeAttribute('href');
    anchor.textContent = link.kind === 'floor' ? String(link.floor) : '';
    delete anchor.dataset.x;
    delete anchor.dataset.y;
    return;
  }
  anchor.href = addressOf(state.index, link.to);
  anchor.dataset.x = String(link.to.x);
  anchor.dataset.y = String(link.to.y);
  anchor.textContent = cellName(link.to.x, link.to.y);
}

// On the plan, an arrow from the cell under the pointer (else the chosen
// one) to the cell its data word names.
function drawLinkArrow(context, level, s) {
  const from = state.hover || state.cursor;
  if (!level.cellCount || from.x >= level.info.width || from.y >= level.info.height) return;
  const link = linkOf(level, from.y * level.info.width + from.x);
  if (!link || !link.to) return;
  const [x0, y0] = [(from.x + 0.5) * s, (from.y + 0.5) * s];
  const [x1, y1] = [(link.to.x + 0.5) * s, (link.to.y + 0.5) * s];
  const angle = Math.atan2(y1 - y0, x1 - x0);
  const head = Math.max(6, s * 0.8);
  context.save();
  context.lineCap = 'round';
  for (const [colour, width] of [['#000000', Math.max(3, s / 4)], ['#00e5ff', Math.max(1.5, s / 8)]]) {
    context.strokeStyle = colour;
    context.lineWidth = width;
    context.beginPath();
    context.moveTo(x0, y0);
    context.lineTo(x1, y1);
    context.moveTo(x1, y1);
    context.lineTo(x1 - head * Math.cos(angle - 0.45), y1 - head * Math.sin(angle - 0.45));
    context.moveTo(x1, y1);
    context.lineTo(x1 - head * Math.cos(angle + 0.45), y1 - head * Math.sin(angle + 0.45));
    context.stroke();
  }
  context.restore();
}

// A list item of text, with a link to a cell before it where it has one.
function cellItem(x, y, text) {
  const item = document.createElement('li');
  if (x !== null && x !== undefined) {
    const link = document.createElement('a');
    link.href = addressOf(state.index, {x, y});
    link.dataset.x = String(x);
    link.dataset.y = String(y);
    link.textContent = cellName(x, y);
    item.append(link, document.createTextNode(': '));
  }
  item.append(document.createTextNode(text));
  return item;
}

// The reach panel: the skill, the findings, the exits and what is not
// modelled, of the level shown; the totals beside the inventory.
function showReach() {
  const level = currentLevel();
  const {info} = level;
  const skill = state.show.skill;
  const notes = game.data.reachNotes || [];
  const reach = skillReach(info, skill, notes);
  const findings = findingsAt(info, skill);
  const colours = game.data.colours;
  for (const [name, colour] of [['key', colours.reachKey], ['secret', colours.reachSecret], ['never', colours.reachNever]])
    element('reach').style.setProperty(`--reach-${name}`, colour);
  element('reach-title').textContent = `Reach, ${skill} (${findings.length} ${findings.length === 1 ? 'finding' : 'findings'})`;
  element('reach-none').hidden = Boolean(reach);
  element('reach-body').hidden = !reach;
  if (!reach) {
    element('reach-totals').tBodies[0].replaceChildren();
    showReachNote();
    return;
  }
  const list = element('reach-findings');
  list.replaceChildren(...findings.map((finding) => cellItem(finding.x, finding.y, finding.text)));
  element('reach-findings-none').hidden = findings.length > 0;
  element('reach-exits').replaceChildren(...reach.exits.map((exit) => cellItem(exit.x, exit.y,
    `${exit.kind}: ${exit.reachable ? 'reachable' : 'not reachable'}` +
    (exit.needs.length ? `; needs ${exit.needs.join(', ')}` : ''))));
  element('reach-exits-none').hidden = reach.exits.length > 0;
  const modelled = element('reach-not-modelled');
  modelled.replaceChildren(...reach.notModelled.map((note) => cellItem(null, null, note)));
  element('reach-all-modelled').hidden = reach.notModelled.length > 0;
  showTotals(level, reach, skill);
  showReachNote();
}

// Above the plan, while it is shaded: the skill, and what the shading does
// not follow on this level, never silently assumed.
function showReachNote() {
  const box = element('reach-plan-note');
  const reach = state.show.reach ? skillReach(currentLevel().info, state.show.skill, game.data.reachNotes || []) : null;
  box.hidden = !reach;
  if (!reach) return;
  element('reach-plan-what').textContent = `The reach at ${state.show.skill}` +
    (reach.notModelled.length ? '; not modelled on this level:' : '; all this level holds is followed.');
  element('reach-plan-assumed').replaceChildren(...reach.notModelled.map((note) => cellItem(null, null, note)));
}

function totalRow(body, label, total) {
  const row = body.insertRow();
  row.insertCell().textContent = label;
  row.insertCell().textContent = total.name;
  const all = row.insertCell();
  all.className = 'number';
  all.textContent = range(total.min, total.max);
  const reachable = row.insertCell();
  reachable.className = 'number';
  reachable.textContent = range(total.reachableMin, total.reachableMax);
}

// The game's own totals for 100 % at the skill chosen, of the level and of
// its episode, with how many are in reach.
function showTotals(level, reach, skill) {
  const body = element('reach-totals').tBodies[0];
  body.replaceChildren();
  for (const total of reach.totals) totalRow(body, 'level', total);
  const episode = level.info.episode;
  const sum = [];
  for (const other of game.levels)
    if (other.info.episode === episode && other.info.reach)
      addTotals(sum, skillReach(other.info, skill, []).totals);
  for (const total of sum) totalRow(body, `episode ${episode}`, total);
  element('reach-totals-title').textContent = `Totals for 100 %, ${skill}`;
}

// The areas on the level shown, each with its colour, while the floors are
// coloured by area code.
function showAreas() {
  const level = currentLevel();
  const box = element('areas');
  box.hidden = !state.show.areas;
  if (!state.show.areas) return;
  const {map} = level.planes();
  const counts = new Map();
  for (let i = 0; i < level.cellCount; i++) {
    const area = map[i] <= largestGroupedValue ? game.mapArea[map[i]] : -1;
    if (area >= 0) counts.set(area, (counts.get(area) || 0) + 1);
  }
  const items = [...counts.entries()].sort((a, b) => a[0] - b[0]).map(([area, cells]) => {
    const item = document.createElement('li');
    const swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.style.setProperty('--swatch', areaColour(area));
    item.append(swatch, document.createTextNode(` area ${area}: ${cells} cells`));
    return item;
  });
  element('areas-list').replaceChildren(...items);
}

// A switch of the reach: the plan drawn again, the panels of what changed.
function setSkill(skill) {
  state.show.skill = skill;
  element('skill').value = skill;
  redrawPlan();
  showReach();
}

function toggleShow(name) {
  state.show[name] = !state.show[name];
  element(`show-${name}`).checked = state.show[name];
  redrawPlan();
  showAreas();
  showReachNote();
}
