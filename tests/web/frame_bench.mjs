// Frame costs of the web build in headless Chromium as a phone (412 x 915, pixel ratio 2.625):
// the autoplay bot plays a Classic board through touch events for a while, once with each way
// of getting the pixels onto the canvas (putImageData and a WebGL texture), and the median and
// 99th percentile of the game's frame work and of the upload are printed. Not a test: figures.
//   node tests/web/frame_bench.mjs SITE_DIR [seconds]
// (install its one package first: cd tests/web && npm ci)
import {spawn, execFileSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const site = process.argv[2];
const seconds = Number(process.argv[3]) || 30;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const phone = {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};

const chromium = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const port = 20000 + Math.floor(Math.random() * 20000);
const server = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1"], {cwd: site, stdio: "ignore"});
await sleep(1000);
const results = {};
// Each run: how the pixels reach the canvas, and the most canvas pixels per CSS pixel (the
// game caps it at 2; 2.625 is the phone's own ratio).
for (const [upload, dpr] of [["2d", 2], ["webgl", 2], ["2d", 2.625], ["webgl", 2.625]]) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tormalin-bench-"));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ["--disable-background-networking", "--disable-component-update", "--no-first-run",
           ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])]});
  const page = await browser.newPage();
  await page.emulate({viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile"});
  const cdp = await page.createCDPSession();
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent",
    {type, touchPoints: type === "touchEnd" ? [] : [{x, y, id: 1}]});
  await page.goto(`http://localhost:${port}/index.html?test&seed=7&upload=${upload}&dpr=${dpr}`);
  const ready = async (fn) => { for (;;) { if (await page.evaluate(fn).catch(() => false)) return; await sleep(50); } };
  await ready(() => window.tormalinTest && window.tormalinTest.dump().scene === "HomeScene");
  const origin = await page.evaluate(() => { const r = document.getElementById("game").getBoundingClientRect(); return [r.left, r.top]; });
  const classic = await page.evaluate(() => window.tormalinTest.button("Classic"));
  await touch("touchStart", origin[0] + classic[0], origin[1] + classic[1]);
  await touch("touchEnd", 0, 0);
  await ready(() => { const d = window.tormalinTest.dump(); return d.scene === "PlayScene" && d.state === 0; });
  await page.evaluate(() => { window.tormalinTest.botStart(); window.tormalinTest.resetFrameCosts(); });
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const t = await page.evaluate(() => window.tormalinTest.botTouch());
    if (t) await touch({down: "touchStart", move: "touchMove", up: "touchEnd"}[t[0]], origin[0] + t[1], origin[1] + t[2]);
    else await sleep(15);
  }
  results[`${upload} at ${dpr}`] = {...await page.evaluate(() => window.tormalinTest.frameCosts()),
                                    drawnPerSecond: 0};
  const r = results[`${upload} at ${dpr}`];
  r.drawnPerSecond = r.work ? Math.round(r.work.frames / seconds) : 0;
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
server.kill();
console.log(JSON.stringify(results, null, 1));
