// suite.mjs — the page's checks (e2e.mjs: against the desktop; language.mjs: in English and the
// rules box) in each browser engine Debian ships, one engine after another: Chromium, Firefox ESR
// and WebKitGTK (under an X server of its own, xvfb-run, where none is given). Prints each
// program's result in each engine and what it could not run; fails when any of them fails.
// `npm test` in web/ runs it on the trees the test command builds.
//
//   node suite.mjs [--site DIR] [--reference PROGRAM] [--engines chromium,firefox,webkit] [--shots DIR] [--only NAME,...]
import { spawnSync } from "node:child_process";
import path from "node:path";
import { ENGINES } from "./lib.mjs";

const here = path.dirname(new URL(import.meta.url).pathname);
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  a.startsWith("--") ? [...pairs, [a.slice(2), all[i + 1]]] : pairs, []));
const root = path.resolve(here, "..", "..");
const site = path.resolve(args.site ?? path.join(root, "build-wasm/web/site"));
const reference = path.resolve(args.reference ?? path.join(root, "build/web/web_reference"));
const engines = args.engines ? args.engines.split(",") : ENGINES;
const results = [];
const programs = [["e2e.mjs", "--reference", reference], ["language.mjs"]];
for (const engine of engines)
  for (const [program, ...own] of programs) {
    const command = [process.execPath, path.join(here, program), "--site", site, ...own, "--engine", engine];
    if (args.shots) command.push("--shots", args.shots);
    if (args.only) command.push("--only", args.only);
    const x = engine === "webkit" && !process.env.DISPLAY
      ? ["xvfb-run", "-a", "-s", "-screen 0 2600x2600x24 -nolisten tcp"] : [];
    const start = Date.now();
    console.log(`=== ${program} in ${engine}`);
    const run = spawnSync([...x, ...command][0], [...x, ...command].slice(1), { stdio: "inherit" });
    results.push({ engine, program, status: run.status, seconds: (Date.now() - start) / 1000 });
  }
console.log("=== the page's checks");
for (const r of results)
  console.log(`  ${r.program.padEnd(12)} ${r.engine.padEnd(9)} ${r.status === 0 ? "passed" : "FAILED"} (${r.seconds.toFixed(0)} s)`);
const failed = results.filter((r) => r.status !== 0).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
