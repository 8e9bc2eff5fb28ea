// The web build played in headless Chromium as on a phone (412 x 915 CSS pixels, pixel ratio
// 2.625, touch): loads without console errors, shows the home screen, opens the map and
// level 1 by touch, swaps two jewels with a touch drag, lets the autoplay bot win through
// touch events, keeps the progress over a reload, starts again offline, and keeps every
// control on screen in landscape.
//   node tests/web/browser_test.mjs SITE_DIR [--shots DOCS_DIR] [--figures FILE]
// Chromium is found on PATH (or CHROMIUM=path). It runs with --no-sandbox only as root.
import {spawn, execFileSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const args = process.argv.slice(2);
const site = args[0];
const option = (name) => (args.indexOf(name) > 0 ? args[args.indexOf(name) + 1] : null);
const shotsDir = option("--shots");
const figuresFile = option("--figures");
if (!site || !fs.existsSync(path.join(site, "index.html"))) {
  console.error("usage: browser_test.mjs SITE_DIR [--shots DOCS_DIR] [--figures FILE]");
  process.exit(2);
}

const phone = {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};
const landscape = {...phone, width: 915, height: 412, isLandscape: true};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const figures = {};
let failures = 0;

// A step that passed (a failed one throws from waitFor with what it waited for).
function step(what) {
  console.log("ok   " + what);
}

function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures++;
  return ok;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", "command -v " + name]).toString().trim();
    } catch (e) {
      // not this one
    }
  }
  throw new Error("no Chromium on PATH (set CHROMIUM=/path/to/chromium)");
}

// A static server for the site, on a free port of localhost (service workers need localhost).
async function serve(dir) {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const server = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1"],
                       {cwd: dir, stdio: "ignore"});
  for (let i = 0; i < 100; ++i) {
    try {
      const r = await fetch(`http://127.0.0.1:${port}/index.html`);
      if (r.ok) return {server, url: `http://localhost:${port}/`};
    } catch (e) {
      await sleep(100);
    }
  }
  server.kill();
  throw new Error("the test server did not start");
}

async function waitFor(page, fn, what, timeoutMs = 30000, arg = null) {
  const start = Date.now();
  for (;;) {
    const value = await page.evaluate(fn, arg).catch(() => null);
    if (value) return value;
    if (Date.now() - start > timeoutMs) throw new Error("timed out waiting for " + what);
    await sleep(50);
  }
}

const dump = (page) => page.evaluate(() => window.tormalinTest.dump());

// Touches through the DevTools protocol, as a phone's touch screen sends them.
async function touch(cdp, type, x, y) {
  await cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}]});
}
async function tap(cdp, p) {
  await touch(cdp, "touchStart", p[0], p[1]);
  await sleep(60);
  await touch(cdp, "touchEnd", p[0], p[1]);
}
async function drag(cdp, from, to) {
  await touch(cdp, "touchStart", from[0], from[1]);
  for (let i = 1; i <= 6; ++i) {
    await sleep(16);
    await touch(cdp, "touchMove", from[0] + ((to[0] - from[0]) * i) / 6, from[1] + ((to[1] - from[1]) * i) / 6);
  }
  await sleep(30);
  await touch(cdp, "touchEnd", to[0], to[1]);
}

// Where the canvas is on the page, so that game positions become page positions.
async function canvasOrigin(page) {
  return page.evaluate(() => {
    const r = document.getElementById("game").getBoundingClientRect();
    return [r.left, r.top];
  });
}
async function tapButton(page, cdp, name) {
  const at = await waitFor(page, (n) => window.tormalinTest.button(n), "button " + name, 15000, name);
  const o = await canvasOrigin(page);
  await tap(cdp, [o[0] + at[0], o[1] + at[1]]);
}

// Every active button lies inside the canvas and the canvas inside the window.
async function controlsOnScreen(page) {
  return page.evaluate(() => {
    const r = document.getElementById("game").getBoundingClientRect();
    const off = [];
    if (r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5) off.push("canvas");
    for (const b of window.tormalinTest.buttons()) {
      const [x, y, w, h] = b.rect;
      if (x < -0.5 || y < -0.5 || x + w > r.width + 0.5 || y + h > r.height + 0.5) off.push(b.name);
    }
    return {count: window.tormalinTest.buttons().length, off};
  });
}

const logLines = [];
async function openPage(browser, url, errors) {
  const page = await browser.newPage();
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
    logLines.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.emulate({viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) Mobile Safari"});
  const cdp = await page.createCDPSession();
  return {page, cdp};
}

async function loadGame(page, url) {
  const t0 = Date.now();
  await page.goto(url + "index.html?test&seed=7", {waitUntil: "load"});
  await waitFor(page, () => window.tormalinTest && window.tormalinStartedMs !== undefined, "the game to start", 60000);
  await waitFor(page, () => window.tormalinTest.dump().scene === "HomeScene", "the home screen", 30000);
  figures.firstFrameMs = figures.firstFrameMs || Math.round(await page.evaluate(() => window.tormalinFirstFrameMs));
  figures.homeMs = figures.homeMs || Math.round(await page.evaluate(() => performance.now()));
  return Date.now() - t0;
}

async function shoot(page, name) {
  if (!shotsDir) return;
  const file = path.join(os.tmpdir(), `tormalin-${name}.png`);
  await page.screenshot({path: file});
  // The shot inside a drawn phone frame, for the README.
  const frame = await page.browser().newPage();
  await frame.setViewport({width: 480, height: 1000, deviceScaleFactor: 1});
  const data = fs.readFileSync(file).toString("base64");
  await frame.setContent(`<html><body style="margin:0;background:transparent">
    <div style="margin:20px 24px;width:412px;height:915px;padding:14px;border-radius:54px;background:#16161c;
                box-shadow:inset 0 0 0 3px #3a3a46, 0 6px 18px rgba(0,0,0,.35);position:relative">
      <img src="data:image/png;base64,${data}" style="width:412px;height:915px;border-radius:40px;display:block">
      <div style="position:absolute;top:26px;left:50%;width:14px;height:14px;margin-left:-7px;border-radius:7px;background:#0b0b10"></div>
    </div></body></html>`);
  await frame.screenshot({path: path.join(shotsDir, `web-${name}.png`), omitBackground: true,
                          clip: {x: 0, y: 0, width: 488, height: 983}});
  await frame.close();
}

// Bytes of every file of the page, as served and gzip-compressed.
function pageSizes() {
  const sizes = {total: {raw: 0, gzip: 0}};
  for (const f of fs.readdirSync(site)) {
    const bytes = fs.readFileSync(path.join(site, f));
    const entry = {raw: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length};
    sizes[f] = entry;
    sizes.total.raw += entry.raw;
    sizes.total.gzip += entry.gzip;
  }
  return sizes;
}

async function main() {
  const {server, url} = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tormalin-chromium-"));
  const asRoot = process.getuid?.() === 0;
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
           "--disable-quic", "--autoplay-policy=user-gesture-required", ...(asRoot ? ["--no-sandbox"] : [])],
  });
  try {
    const errors = [];
    let {page, cdp} = await openPage(browser, url, errors);

    // First visit: home screen.
    const homeMs = await loadGame(page, url);
    step(`home screen after ${homeMs} ms`);
    await sleep(500);
    await shoot(page, "home");

    // A touch on Arcade (the game's Play) opens the map.
    await tapButton(page, cdp, "Arcade");
    await waitFor(page, () => {
      const d = window.tormalinTest.dump();
      return d.scene === "MapScene" && d.buttons && d.buttons.length === 720;
    }, "the map", 30000);
    step("a touch on Arcade opened the map of 720 levels");
    await sleep(600);
    await shoot(page, "map");

    // Level 1 by touch: its button on the map, then Play in its panel.
    const level1 = await waitFor(page, () => window.tormalinTest.level(1), "level 1 on the map");
    await sleep(300);
    const again1 = await page.evaluate(() => window.tormalinTest.level(1));
    const o = await canvasOrigin(page);
    await tap(cdp, [o[0] + again1[0], o[1] + again1[1]]);
    await waitFor(page, () => window.tormalinTest.dump().map.popup === 1, "the level 1 panel", 10000);
    const playTapped = Date.now();
    await tapButton(page, cdp, "ArcadeScene");
    await waitFor(page, () => {
      const d = window.tormalinTest.dump();
      return d.scene === "PlayScene" && d.state === 0 && d.jewels && d.hint;
    }, "a playable board", 30000);
    figures.playTapToBoardMs = Date.now() - playTapped;
    step(`level 1 opened by touch (at ${level1.map(Math.round)}); playable ${figures.playTapToBoardMs} ms after the touch on Play`);
    await tapButton(page, cdp, "HideFirstLevelPopup").catch(() => {});
    await waitFor(page, () => window.tormalinTest.dump().noSelect === false, "the board to take touches", 15000);
    await sleep(400);
    await shoot(page, "level1");

    // A touch drag swaps the hinted pair and scores.
    const before = await dump(page);
    const [a, b] = before.hint;
    const pa = await page.evaluate((c) => window.tormalinTest.cell(c[0], c[1]), a);
    const pb = await page.evaluate((c) => window.tormalinTest.cell(c[0], c[1]), b);
    const oc = await canvasOrigin(page);
    await drag(cdp, [oc[0] + pa[0], oc[1] + pa[1]], [oc[0] + pb[0], oc[1] + pb[1]]);
    const scored = await waitFor(page, (s) => {
      const d = window.tormalinTest.dump();
      return d.score > s ? d.score : 0;
    }, "the score to change after the swap", 10000, before.score);
    check(scored > before.score, `a touch drag swapped two jewels: score ${before.score} -> ${scored}`);
    const sound = await page.evaluate(() => Module.tormalinAudio.ctx && Module.tormalinAudio.ctx.state);
    check(sound === "running", `sound started with the first touches (Web Audio is ${sound})`);

    // The browser's Back button is the back key: it pauses the level, and again closes the pause.
    await page.evaluate(() => history.back());
    await waitFor(page, () => window.tormalinTest.dump().state === 1, "Back to pause the level", 10000);
    await page.evaluate(() => history.back());
    await waitFor(page, () => window.tormalinTest.dump().state === 0, "Back again to go on playing", 10000);
    step("the browser's Back button paused the level and a second Back went on with it");

    // A hidden tab does no work and is silent; shown again, the game goes on.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", {value: h, configurable: true});
      Object.defineProperty(document, "visibilityState", {value: h ? "hidden" : "visible", configurable: true});
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await sleep(100);
    const hiddenAt = (await dump(page)).frame;
    await sleep(600);
    const hiddenState = await page.evaluate(() => [window.tormalinTest.dump().frame, Module.tormalinAudio.ctx.state]);
    await setHidden(false);
    await sleep(600);
    const shownAt = (await dump(page)).frame;
    check(hiddenState[0] === hiddenAt && hiddenState[1] !== "running" && shownAt > hiddenAt,
          `a hidden tab ran no frame (${hiddenAt} -> ${hiddenState[0]}) with sound ${hiddenState[1]}; ` +
          `shown again it went on (${shownAt})`);
    await waitFor(page, () => {
      const d = window.tormalinTest.dump();
      return d.state === 0 || (d.state === 1 && window.tormalinTest.button("Resume") !== null);
    }, "play or its pause panel after the tab came back", 10000);
    if ((await dump(page)).state === 1) await tapButton(page, cdp, "Resume");
    await waitFor(page, () => window.tormalinTest.dump().state === 0, "play again after the tab came back", 10000);

    // The frame costs during the cascades that follow, at the phone's size.
    await page.evaluate(() => window.tormalinTest.resetFrameCosts());

    // The bot plays the rest through touch events until the level is won.
    await page.evaluate(() => window.tormalinTest.botStart());
    const botStart = Date.now();
    let won = false;
    while (Date.now() - botStart < 180000) {
      const t = await page.evaluate(() => window.tormalinTest.botTouch());
      if (t) {
        const oo = await canvasOrigin(page);
        const kind = {down: "touchStart", move: "touchMove", up: "touchEnd"}[t[0]];
        await touch(cdp, kind, oo[0] + t[1], oo[1] + t[2]);
        continue;
      }
      const d = await dump(page);
      if (d.state === 2) {
        won = true;
        break;
      }
      if (d.state === 3) break;
      await sleep(15);
    }
    const costs = await page.evaluate(() => window.tormalinTest.frameCosts());
    figures.play = costs;
    check(won, `the bot won level 1 through touch events in ${Math.round((Date.now() - botStart) / 1000)} s`);
    // The win sequence saves the progress; then the page is reloaded as a player closing and
    // reopening it would.
    const saved = await waitFor(page, () => {
      const data = localStorage.getItem("tormalin:DATA") || "";
      return /^sFalse,[1-3],/.test(data) ? data.slice(0, 24) : null;
    }, "the win to be saved", 30000).catch(() => null);
    check(saved !== null, "the win was written to the browser's storage: " + saved);

    // After a reload level 2 is open.
    await page.reload({waitUntil: "load"});
    await waitFor(page, () => window.tormalinTest && window.tormalinTest.dump().scene === "HomeScene", "home after reload", 60000);
    await tapButton(page, cdp, "Arcade");
    const buttons = await waitFor(page, () => {
      const d = window.tormalinTest.dump();
      return d.scene === "MapScene" && d.buttons && d.buttons.length === 720 ? d.buttons : null;
    }, "the map after reload", 30000);
    check(buttons[0][2] >= 1 && buttons[1][1] === false,
          `after a reload level 1 keeps ${buttons[0][2]} stars and level 2 is unlocked`);

    // Offline: the service worker's copy starts the game with the network cut.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload({waitUntil: "load"});
    const offline = await waitFor(page, () => window.tormalinTest && window.tormalinTest.dump().scene === "HomeScene",
                                  "home offline", 60000).catch(() => false);
    check(offline, "with the network cut the page starts again from the service worker's copy");
    await page.setOfflineMode(false);

    // Broken stored values: a clear log line, the default, and the game starts as ever.
    await page.evaluate(() => localStorage.setItem("tormalin:MUSIC", "x-not-ours"));
    logLines.length = 0;
    await page.reload({waitUntil: "load"});
    await waitFor(page, () => window.tormalinTest && window.tormalinTest.dump().scene === "HomeScene", "home with broken settings", 60000);
    const said = logLines.filter((l) => /"MUSIC" holds a value this game did not write/.test(l));
    check(said.length === 1, "a broken stored value is reported and read as its default: " + said.join(" / "));

    // Turned to landscape: the canvas stays in the window with every control inside it.
    await page.emulate({viewport: landscape, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) Mobile Safari"});
    await sleep(500);
    const home = await controlsOnScreen(page);
    check(home.count >= 4 && home.off.length === 0,
          `landscape home screen: ${home.count} controls, off screen: ${home.off.join(", ") || "none"}`);
    await tapButton(page, cdp, "Classic");
    await waitFor(page, () => window.tormalinTest.dump().scene === "PlayScene", "a Classic board in landscape", 30000);
    await sleep(2500);
    const play = await controlsOnScreen(page);
    check(play.count >= 1 && play.off.length === 0,
          `landscape play screen: ${play.count} controls, off screen: ${play.off.join(", ") || "none"}`);

    const serious = errors.filter((e) => !/favicon/.test(e));
    check(serious.length === 0, "no console errors" + (serious.length ? ": " + serious.join(" | ") : ""));
    figures.page = pageSizes();
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  if (figuresFile) fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + "\n");
  console.log(JSON.stringify(figures));
  if (failures > 0) {
    console.log(`${failures} browser check(s) failed`);
    process.exit(1);
  }
  console.log("browser test passed");
}

main().catch((e) => {
  console.error("browser test failed: " + (e.stack || e));
  process.exit(1);
});
