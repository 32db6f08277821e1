// overview.js: a small plan of every level, each a link to it.
'use strict';

// A small plan of every level, grouped by episode, each a link to it. The
// plans are drawn a few at a time when the browser is idle, once the first
// level and its panels are on screen, so that a page of a whole game draws
// its first level as fast as one of a single episode.
function buildOverview() {
  const box = element('overview-levels');
  const pending = [];
  let list = null;
  let episode = null;
  game.levels.forEach((level, index) => {
    if (level.info.episode !== episode) {
      episode = level.info.episode;
      const heading = document.createElement('h3');
      heading.textContent = `Episode ${episode}`;
      list = document.createElement('ul');
      list.className = 'overview-list';
      box.append(heading, list);
    }
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.href = addressOf(index, null);
    link.dataset.index = String(index);
    link.title = levelHeading(level.info);
    if (level.damaged) {
      link.className = 'damaged';
      const note = document.createElement('span');
      note.className = 'overview-damaged';
      note.textContent = level.info.failure;
      link.append(note);
    } else {
      const canvas = document.createElement('canvas');
      canvas.width = level.info.width * overviewCellSize;
      canvas.height = level.info.height * overviewCellSize;
      link.append(canvas);
      pending.push([level, canvas]);
    }
    const caption = document.createElement('span');
    caption.className = 'overview-caption';
    caption.textContent = levelLabel(level.info);
    link.append(caption);
    item.append(link);
    // The level's findings, as --list counts them: each once, whatever the
    // skills it holds at.
    const findings = level.info.reach ? level.info.reach.findings.length : 0;
    if (level.info.reach) {
      const count = document.createElement('a');
      count.className = 'overview-findings';
      count.href = addressOf(index, null);
      count.dataset.index = String(index);
      count.dataset.findings = String(findings);
      count.textContent = `${findings} ${findings === 1 ? 'finding' : 'findings'}`;
      item.append(count);
    }
    list.append(item);
  });
  const drawSome = () => {
    const until = performance.now() + 8;
    while (pending.length && performance.now() < until) {
      const [level, canvas] = pending.shift();
      if (canvas.width > 0 && canvas.height > 0)
        drawPlan(canvas.getContext('2d'), level, overviewCellSize,
          {map: true, objects: true, trivial: false, enemies: true, codes: false, symbols: false});
    }
    if (pending.length) whenIdle(drawSome);
  };
  whenIdle(drawSome);
}
