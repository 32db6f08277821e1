// lint.js: ESLint over the page's script files and these tests, with the rules of
// eslint.config.js. Exits 77 (skipped) when the node packages are missing.
'use strict';

const path = require('node:path');

let ESLint;
try {
  ({ESLint} = require('eslint'));
} catch {
  console.log(`${process.env.CI ? 'failed' : 'skipped'}: the lint needs eslint (npm ci in tests/browser)`);
  process.exit(process.env.CI ? 1 : 77);
}

(async () => {
  const root = path.join(__dirname, '..', '..');
  const eslint = new ESLint({cwd: root, overrideConfigFile: path.join(__dirname, 'eslint.config.js')});
  const results = await eslint.lintFiles(['src/view/page/*.js', 'tests/browser/*.js']);
  const formatter = await eslint.loadFormatter('stylish');
  const text = formatter.format(results);
  if (text) console.log(text);
  const problems = results.reduce((sum, result) => sum + result.errorCount + result.warningCount, 0);
  console.log(`${results.length} files linted, ${problems} problems`);
  process.exit(problems === 0 ? 0 : 1);
})();
