// eslint.config.js: the rules for the page's script files (browser scripts
// joined into one scope, src/view/embed.cmake) and for the node scripts that
// test them.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const js = require('@eslint/js');
const globals = require('globals');

// What each page file declares at its top level, which the other files of
// the one joined script may use.
const pageDir = path.join(__dirname, '..', '..', 'src', 'view', 'page');
const pageFiles = fs.readdirSync(pageDir).filter((name) => name.endsWith('.js')).sort();
const declared = (name) => [...fs.readFileSync(path.join(pageDir, name), 'utf8')
  .matchAll(/^(?:function|const|let) (\w+)/gm)].map((match) => match[1]);
const sharedBesides = (name) => Object.fromEntries(pageFiles.filter((other) => other !== name)
  .flatMap(declared).map((shared) => [shared, 'readonly']));

module.exports = [
  js.configs.recommended,
  {
    rules: {
      'no-unused-vars': ['error', {args: 'after-used'}],
      'eqeqeq': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'strict': ['error', 'global'],
    },
  },
  ...pageFiles.map((name) => ({
    files: [`src/view/page/${name}`],
    languageOptions: {sourceType: 'script', globals: {...globals.browser, ...sharedBesides(name)}},
    // A file's top-level names are for the other files.
    rules: {'no-unused-vars': ['error', {args: 'after-used', vars: 'local'}]},
  })),
  {
    files: ['tests/browser/*.js'],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node, ...globals.browser}},
  },
];
