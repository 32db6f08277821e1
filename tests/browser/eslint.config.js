// eslint.config.js: the rules for the page's script (a browser script) and
// for the node scripts that test it.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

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
  {
    files: ['src/view/page/page.js'],
    languageOptions: {sourceType: 'script', globals: globals.browser},
  },
  {
    files: ['tests/browser/*.js'],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node, ...globals.browser}},
  },
];
