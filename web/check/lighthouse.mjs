// lighthouse.mjs — Lighthouse (web/node_modules, the version package-lock.json pins) on the built
// site as a phone sees it (its default mobile setting: a phone's screen, a slow network and a
// slow processor, simulated), served on 127.0.0.1 as a host would (lib.mjs). Prints the four
// categories' scores and what each flags. The check: accessibility, best practices and SEO must
// score 100. With --performance, a figure instead (scripts/figures.sh): performance, the median
// of three runs, each in a fresh browser; its blocking time is the page's own main-thread tasks,
// measured on this machine and scaled to a phone, so it follows the machine's speed and load.
//
//   node lighthouse.mjs --site DIR --chromium PROGRAM [--report FILE.json] [--performance]
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import lighthouse from "lighthouse";
import { serve } from "./lib.mjs";

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  a.startsWith("--") ? [...pairs, [a.slice(2), all[i + 1]]] : pairs, []));
if (!args.site || !args.chromium) {
  console.error("usage: node lighthouse.mjs --site DIR --chromium PROGRAM [--report FILE.json]");
  process.exit(2);
}
const REQUIRED = { accessibility: 100, "best-practices": 100, seo: 100 };
const figures = "performance" in args;

// Headless Chromium with a fresh profile and its DevTools port; resolves to { port, close }.
function startChromium(executable) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vardel-lighthouse-"));
  const child = spawn(executable, ["--headless", "--no-sandbox", "--disable-gpu", "--remote-debugging-port=0",
    `--user-data-dir=${profile}`, "--no-first-run", "--no-default-browser-check", "--disable-extensions",
    "--disable-background-networking", "--disable-sync", "--mute-audio", "about:blank"],
  { stdio: ["ignore", "ignore", "pipe"] });
  const exited = new Promise((resolve) => child.on("exit", resolve));
  const close = async () => {
    child.kill();
    await exited;
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  };
  return new Promise((resolve, reject) => {
    let said = "";
    const timer = setTimeout(() => { close(); reject(new Error(`no DevTools port from ${executable}: ${said}`)); }, 30000);
    child.stderr.on("data", (chunk) => {
      said += chunk;
      const port = said.match(/DevTools listening on ws:\/\/[^:]+:(\d+)\//);
      if (port) {
        clearTimeout(timer);
        resolve({ port: Number(port[1]), close });
      }
    });
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error(`${executable} exited (${code}): ${said}`)); });
    child.on("error", (error) => { clearTimeout(timer); reject(error); });
  });
}

const server = await serve(path.resolve(args.site));
const RUNS = figures ? 3 : 1;
let failed = false;
const performance = [];  // [score, total blocking time in ms] of each run
try {
  for (let run = 0; run < RUNS; ++run) {
    const browser = await startChromium(args.chromium);
    try {
      const started = Date.now();
      // The check measures the three categories it checks; the figures performance alone.
      const { lhr } = await lighthouse(server.url, { port: browser.port, logLevel: "error", output: "json",
                                                     onlyCategories: figures ? ["performance"] : Object.keys(REQUIRED) });
      const seconds = (Date.now() - started) / 1000;
      if (lhr.runtimeError) {
        console.log(`FAIL Lighthouse could not measure the page: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
        failed = true;
        continue;
      }
      if (figures) {
        const perf = lhr.categories.performance.score;
        performance.push([perf === null ? null : Math.round(perf * 100), lhr.audits["total-blocking-time"].numericValue]);
        if (run !== 0) continue;
        const metric = (id) => lhr.audits[id].displayValue;
        console.log(`figure: Lighthouse metrics (simulated phone), first run: first contentful paint ${metric("first-contentful-paint")}, ` +
                    `largest contentful paint ${metric("largest-contentful-paint")}, total blocking time ` +
                    `${metric("total-blocking-time")}, cumulative layout shift ${metric("cumulative-layout-shift")}, ` +
                    `speed index ${metric("speed-index")}`);
        continue;
      }
      if (args.report) fs.writeFileSync(args.report, JSON.stringify(lhr, null, 1));
      for (const warning of lhr.runWarnings) console.log(`Lighthouse warns: ${warning}`);
      console.log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor}, ` +
                  `${lhr.environment.hostUserAgent.match(/(?:Headless)?Chrome\/[\d.]+/)?.[0]}, ${seconds.toFixed(1)} s`);
      for (const id of Object.keys(REQUIRED)) {
        const category = lhr.categories[id];
        const score = category.score === null ? null : Math.round(category.score * 100);
        // What pulls the score down: the weighted audits short of a full score.
        const flagged = category.auditRefs.filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null &&
                                                           lhr.audits[ref.id].score < 1)
          .map((ref) => `${ref.id} ${lhr.audits[ref.id].displayValue ?? lhr.audits[ref.id].score}`);
        console.log(`Lighthouse ${category.title}: ${score}${flagged.length ? ` (short of full: ${flagged.join("; ")})` : ""}`);
        if (id in REQUIRED && (score === null || score < REQUIRED[id])) {
          console.log(`FAIL Lighthouse ${category.title} ${score}, under ${REQUIRED[id]}`);
          failed = true;
        }
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  server.close();
}
if (performance.length) {
  const scores = performance.map(([score]) => score ?? 0).sort((a, b) => a - b);
  const median = scores[Math.floor(scores.length / 2)];
  console.log(`figure: Lighthouse performance (mobile): median ${median} of ${performance.length} runs ` +
              `(${performance.map(([score, tbt]) => `${score}, blocking ${Math.round(tbt)} ms`).join("; ")}; ` +
              `load average ${os.loadavg()[0].toFixed(1)})`);
}
if (failed) process.exit(1);
if (!figures) console.log("Lighthouse checks passed");
