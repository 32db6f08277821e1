// state.js: what the page knows and keeps, in one place. The constants of
// its layout; `game`, the page data and its lookups, set once when the page
// starts and never changed; `state`, what the reader chose; and `cache`,
// work kept to be done once. A level switch changes state alone (the level,
// the cursor, the highlight, the search hits); every cache is keyed by what
// it was made from (a value, a size, a level) and stays valid across levels.
// The page's script files are joined in the order page.html names them, into
// one script of one scope (src/view/embed.cmake); each declares functions
// and constants, main.js alone starts the page.
'use strict';

// Cell sizes in CSS pixels that the zoom steps through; whole numbers keep
// every cell edge on a pixel boundary, so the plan stays crisp.
const zoomSteps = [2, 3, 4, 6, 8, 10, 12, 16, 20, 24, 32, 48];
const defaultZoom = 12;
const firstViewLargest = 32;  // the largest zoom a level opens at
const rulerSize = {top: 26, left: 44};  // CSS pixels of the screen's rulers
const printCellSize = 16;  // pixels a cell of a printed sheet's image
const printRuler = {top: 29, left: 45};  // pixels of the printed sheet's rulers
const printRulerFont = 17;
const largestGroupedValue = 0x1ff;
const dimAlpha = 150;  // how far cells outside a highlight are darkened
const listLimit = 200;  // problems and data words listed, of a level
const keptListLevels = 12;  // levels whose lists of cells are kept
const overviewCellSize = 2;

// The page data and what is looked up in it, filled by loadGame (data.js).
const game = {
  data: null,               // the page data as the program wrote it
  levels: [],               // each level of data.levels with its planes, decoded when first asked for
  mapGroups: new Map(),     // group number -> group, of each plane
  objectGroups: new Map(),
  mapGroupOfValue: [],      // value (0 to 1ff) -> its group, of each plane
  objectGroupOfValue: [],
  severalEpisodes: false,   // whether the page holds levels of more than one episode
  codeMarker: null,         // the marker of object words above 1ff
  mapArea: null,            // map value (0 to 1ff) -> its floor's area code, or -1 (reach.js)
  objectTier: null,         // object value (0 to 1ff) -> 0 every skill, 1 medium and hard, 2 hard
  diff: null,               // a comparison's page: the old version's title, release and removed levels
};

const state = {
  index: 0,            // the level shown, an index into game.levels
  zoom: defaultZoom,   // CSS pixels per cell
  scale: 1,            // device pixels per cell (zoom times the pixel ratio)
  cursor: {x: 0, y: 0},
  chosen: false,       // whether a cell was chosen on this level (the address names it)
  hover: null,         // the cell under the pointer, or null
  highlight: null,     // {plane: 'map' | 'objects', group: number | 'above'} or null
  search: null,        // {text, test(map, object), hits: cell indices on this level} or null
  // The switches; skill is the one whose objects are drawn and whose reach
  // is shown.
  show: {map: true, objects: true, trivial: false, enemies: true, codes: false, symbols: true,
    reach: false, areas: false, skill: 'hard'},
  showOld: false,      // a comparison's page: the plan shows the old version of the level
};

// Work done once and kept. None depends on the level shown but through its
// key, so none is reset by a level switch; rulerInk is read again when the
// colour preference changes.
const cache = {
  markers: new Map(),                // object value -> its marker (data.js, markerOf)
  mapColours: new Uint32Array(0x10000),  // map value -> pixel word, 0 until drawn (draw.js)
  images: new WeakMap(),             // canvas context -> pixel buffer of its size (draw.js)
  sprites: new Map(),                // marker and size -> its pixels (draw.js)
  spriteCanvas: null,                // the one small canvas the sprites are drawn on
  rulerInk: null,                    // the rulers' colour, of the present preference
  rulersDrawn: '',                   // what the screen's rulers show (size, zoom, ink)
  legend: {rows: new Map(), bodies: null},  // the legend's rows, one a group (panels.js)
  lists: new Map(),                  // problems and data words: id -> level index -> kept list
};

const element = (id) => document.getElementById(id);

// A new element with its properties (a "data" entry sets data attributes, a
// "style" entry custom properties and styles) and its children, nodes or
// text. The page builds every node this way: text never passes through the
// HTML parser, so a name in the game files cannot become markup.
function make(tag, properties = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(properties)) {
    if (name === 'data') Object.assign(node.dataset, value);
    else if (name === 'style') for (const [style, setting] of Object.entries(value)) node.style.setProperty(style, setting);
    else node[name] = value;
  }
  node.append(...children);
  return node;
}

function currentLevel() {
  return game.levels[state.index];
}

// The level the plan draws: on a comparison's page, the old version of the
// current level while the reader has switched to it.
function shownLevel() {
  const level = currentLevel();
  return state.showOld && level.old ? level.old : level;
}
