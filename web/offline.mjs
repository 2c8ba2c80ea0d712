// offline.mjs — the page's service worker, made by Workbox from the site's files as built: every
// file the page loads is precached under its revision (a hash of its content), a new build's
// worker takes over at once and drops the old build's files, and the page then loads offline.
//
//   node offline.mjs SITE_DIR
import path from "node:path";
import { generateSW } from "workbox-build";

const site = path.resolve(process.argv[2]);
const { count, size, warnings } = await generateSW({
  globDirectory: site,
  globPatterns: ["index.html", "*.{js,css,wasm,webmanifest}", "icons/*.{svg,png}"],
  globIgnores: ["sw.js"],
  swDest: path.join(site, "sw.js"),
  cacheId: "vardel",
  inlineWorkboxRuntime: true,
  mode: "production",
  sourcemap: false,
  skipWaiting: true,
  clientsClaim: true,
  cleanupOutdatedCaches: true,
  // The page asked for in a language (?lang=en) is the same page, offline too.
  ignoreURLParametersMatching: [/^utm_/, /^fbclid$/, /^lang$/],
  maximumFileSizeToCacheInBytes: 8 * 1024 * 1024,
});
for (const warning of warnings) console.warn(warning);
console.log(`sw.js: ${count} files precached, ${size} bytes`);
