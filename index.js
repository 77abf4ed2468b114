'use strict';
// The build for this platform: the macOS bundle on macOS, the Windows build
// (over the POSIX platform layer where it runs elsewhere) otherwise.
module.exports = require(process.platform === 'darwin'
  ? './build/Release/tovrix_project_addon_mac.node'
  : './build/Release/tovrix_project_addon.node');
