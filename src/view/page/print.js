// print.js: the printed sheets, one a level, made when printing starts.
'use strict';

// One sheet a level: its title, the plan with hexadecimal rulers, and the
// legend of the groups on it.
function buildPrintPages() {
  const parts = element('print-levels');
  parts.textContent = '';
  for (const level of game.levels) {
    if (level.damaged) {
      const section = document.createElement('section');
      section.className = 'print-level';
      const title = document.createElement('h2');
      title.textContent = `${game.data.title}, ${levelHeading(level.info).replace(/^L/, 'l')}`;
      section.append(title);
      parts.append(section);
      continue;
    }
    // Drawn at 16 pixels a cell with the markers' symbols, as the screen
    // letters them from 12: the sheet shrinks the image to its width.
    const canvas = document.createElement('canvas');
    canvas.width = printRuler.left + level.info.width * printCellSize;
    canvas.height = printRuler.top + level.info.height * printCellSize;
    const context = canvas.getContext('2d');
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    const planCanvas = document.createElement('canvas');
    planCanvas.width = level.info.width * printCellSize;
    planCanvas.height = level.info.height * printCellSize;
    drawPlan(planCanvas.getContext('2d'), level, printCellSize, state.show, state.show.symbols);
    if (planCanvas.width > 0 && planCanvas.height > 0) context.drawImage(planCanvas, printRuler.left, printRuler.top);
    printRulers(context, level);
    const section = document.createElement('section');
    section.className = 'print-level';
    const title = document.createElement('h2');
    title.textContent = `${game.data.title}, ${levelHeading(level.info).replace(/^L/, 'l')}`;
    const image = document.createElement('img');
    image.alt = title.textContent;
    image.src = canvas.toDataURL('image/png');
    const legend = make('table', {className: 'legend print-legend'}, ...legendParts(level));
    section.append(title, image, legend);
    parts.append(section);
  }
}

// Every fourth column and row, in hexadecimal, as on the listings.
function printRulers(context, level) {
  context.fillStyle = '#1d2330';
  context.font = `${printRulerFont}px monospace`;
  context.textAlign = 'center';
  context.textBaseline = 'top';
  for (let x = 0; x < level.info.width; x += 4)
    context.fillText(hex2(x), printRuler.left + x * printCellSize + printCellSize / 2, 3);
  context.textAlign = 'right';
  context.textBaseline = 'middle';
  for (let y = 0; y < level.info.height; y += 4)
    context.fillText(hex2(y), printRuler.left - 4, printRuler.top + y * printCellSize + printCellSize / 2);
}
