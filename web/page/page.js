// Starts the game in the page: a loading bar while the game's files download and compile, a
// clear message where the browser cannot run it, the service worker for offline play, and
// (with ?test in the address) the hooks the browser test uses.
"use strict";
(function () {
  const cover = document.getElementById("cover");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const again = document.getElementById("again");
  const canvas = document.getElementById("game");
  const params = new URLSearchParams(location.search);

  function show(text) {
    status.textContent = text;
    cover.classList.remove("hidden");
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    document.getElementById("bar").classList.add("hidden");
    show("Tormalin needs a browser with WebAssembly. Please open this page in a current " +
         "Chrome, Firefox, Safari or Edge.");
    return;
  }

  // Played offline after the first visit: the worker keeps a copy of every file of the game.
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch((e) => console.log("offline copy unavailable: " + e));
  }

  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  again.addEventListener("click", () => location.reload());

  // Download progress of the wasm and data files, as one bar: the fetches report their bytes.
  const loaded = new Map();
  function progress(name, done, total) {
    loaded.set(name, [done, total]);
    let d = 0, t = 0;
    for (const [a, b] of loaded.values()) { d += a; t += b; }
    if (t > 0) fill.style.width = Math.round(90 * d / t) + "%";
  }

  const started = performance.now();
  window.Module = {
    canvas: canvas,
    tormalinSeed: Number(params.get("seed")) || 0,
    tormalinMaxPixelRatio: Number(params.get("dpr")) || 0,
    tormalinUpload: params.get("upload") || "2d",
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
    setStatus: (text) => {
      // "Downloading data... (done/total)" from the data loader.
      const m = /\((\d+)\/(\d+)\)/.exec(text);
      if (m) progress("data", Number(m[1]), Number(m[2]));
    },
    instantiateWasm: (imports, done) => {
      fetchWithProgress("tormalin.wasm", (d, t) => progress("wasm", d, t))
        .then((bytes) => {
          status.textContent = "Starting…";
          return WebAssembly.instantiate(bytes, imports);
        })
        .then((result) => done(result.instance))
        .catch((e) => show("The game could not be loaded (" + e + "). Check the connection and reload."));
      return {};
    },
    onGameStarted: () => {
      fill.style.width = "100%";
      cover.classList.add("hidden");
      canvas.focus();
      window.tormalinStartedMs = performance.now() - started;
    },
    // Milliseconds from navigation to the first picture on the canvas.
    onFirstFrame: () => {
      window.tormalinFirstFrameMs = performance.now();
    },
    onGameQuit: () => {
      show("Thanks for playing.");
      document.getElementById("bar").classList.add("hidden");
      again.classList.remove("hidden");
    },
    onAbort: (what) => show("The game stopped: " + what + ". Reload to play again."),
  };

  function fetchWithProgress(url, report) {
    return fetch(url).then((response) => {
      if (!response.ok) throw new Error(url + ": " + response.status);
      const total = Number(response.headers.get("Content-Length")) || 0;
      if (!response.body || !total) return response.arrayBuffer();
      const reader = response.body.getReader();
      const parts = [];
      let done = 0;
      function pump() {
        return reader.read().then((r) => {
          if (r.done) {
            const all = new Uint8Array(done);
            let at = 0;
            for (const p of parts) { all.set(p, at); at += p.length; }
            return all.buffer;
          }
          parts.push(r.value);
          done += r.value.length;
          report(Math.min(done, total), total);
          return pump();
        });
      }
      return pump();
    });
  }

  if (params.has("test")) {
    // For the browser test only: what the game shows and where, and the autoplay bot.
    const call = (name, types, args) => JSON.parse(Module.ccall(name, "string", types, args));
    window.tormalinTest = {
      dump: () => call("tormalin_dump", [], []),
      button: (name) => call("tormalin_button", ["string"], [name]),
      buttons: () => call("tormalin_buttons", [], []),
      cell: (x, y) => call("tormalin_cell", ["number", "number"], [x, y]),
      level: (n) => call("tormalin_level", ["number"], [n]),
      botStart: () => Module.ccall("tormalin_bot_start", "number", [], []) === 1,
      botTouch: () => call("tormalin_bot_touch", [], []),
      frameCosts: () => call("tormalin_frame_costs", [], []),
      resetFrameCosts: () => Module.ccall("tormalin_reset_frame_costs", null, [], []),
      command: (line) => Module.ccall("tormalin_command", "string", ["string"], [line]),
      startedMs: () => window.tormalinStartedMs,
      firstFrameMs: () => window.tormalinFirstFrameMs,
    };
  }

  const script = document.createElement("script");
  script.src = "tormalin.js";
  script.onerror = () => show("The game could not be loaded. Check the connection and reload.");
  document.body.appendChild(script);
})();
