// text.js: numbers, cells and levels as the page writes them.
'use strict';

const hex = (value) => value.toString(16);
const hex2 = (value) => value.toString(16).padStart(2, '0');
const decimal2 = (value) => String(value).padStart(2, '0');
const position = (x, y) => `column ${hex2(x)} (${x}), row ${hex2(y)} (${y})`;

// What the game makes of a level (an extra, boss or secret level) follows
// its number. A damaged level says why in its title, with its name when its
// header gave one.
function levelLabel(level) {
  const kind = level.kind ? ` (${level.kind})` : '';
  if (level.failure) {
    return `${level.level}${kind}: damaged, ${level.damage || level.failure}${level.name ? ` (${level.name})` : ''}`;
  }
  return `${level.level}${kind}: ${level.name}`;
}

// A page of several episodes names the episode with the level.
function levelHeading(level) {
  return game.severalEpisodes ? `Episode ${level.episode}, level ${levelLabel(level)}` : `Level ${levelLabel(level)}`;
}
