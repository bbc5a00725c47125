// The page around the game: it checks that the browser can run it, shows the loading bar,
// turns the address's parameters into the game's command line, and passes the phone's
// motion, the back gesture and the first touch (which allows sound) to the game.
"use strict";

const texts = {
  en: {
    loading: "Loading Lumivale…",
    noWasm: "This browser cannot run Lumivale: it has no WebAssembly. Try a current Firefox, Chrome or Safari.",
    noWebGl: "This browser cannot draw Lumivale: WebGL is off or missing. Turn on hardware acceleration or try another browser.",
    failed: "Lumivale could not start: ",
    noStorage: "This browser keeps no data for this page: play on, but progress is not saved.",
    tilt: "Allow tilt",
    fullscreen: "Fullscreen",
    closed: "Lumivale has closed. Reload the page to play again.",
  },
  es: {
    loading: "Cargando Lumivale…",
    noWasm: "Este navegador no puede ejecutar Lumivale: no tiene WebAssembly. Prueba un Firefox, Chrome o Safari actual.",
    noWebGl: "Este navegador no puede dibujar Lumivale: WebGL está desactivado o falta. Activa la aceleración por hardware o prueba otro navegador.",
    failed: "Lumivale no pudo arrancar: ",
    noStorage: "Este navegador no guarda datos de esta página: sigue jugando, pero el progreso no se guarda.",
    tilt: "Permitir inclinación",
    fullscreen: "Pantalla completa",
    closed: "Lumivale se ha cerrado. Recarga la página para volver a jugar.",
  },
  de: {
    loading: "Lumivale wird geladen…",
    noWasm: "Dieser Browser kann Lumivale nicht ausführen: Ihm fehlt WebAssembly. Versuche einen aktuellen Firefox, Chrome oder Safari.",
    noWebGl: "Dieser Browser kann Lumivale nicht zeichnen: WebGL ist aus oder fehlt. Schalte die Hardwarebeschleunigung ein oder versuche einen anderen Browser.",
    failed: "Lumivale konnte nicht starten: ",
    noStorage: "Dieser Browser speichert für diese Seite nichts: Spiel weiter, aber der Fortschritt wird nicht gespeichert.",
    tilt: "Neigen erlauben",
    fullscreen: "Vollbild",
    closed: "Lumivale wurde beendet. Lade die Seite neu, um wieder zu spielen.",
  },
};

const params = new URLSearchParams(location.search);
const languageCode = (params.get("lang") || navigator.language || "en").slice(0, 2).toLowerCase();
const text = texts[languageCode] || texts.en;
document.documentElement.lang = texts[languageCode] ? languageCode : "en";

const $ = (id) => document.getElementById(id);
function showMessage(message) {
  $("loading").style.display = "none";
  $("message").textContent = message;
  $("message").style.display = "block";
}

// The page's parameters, as the command line takes them: seed, bot, lang, runs, ads, clock,
// fps and device; speed lets the autoplayer play several frames per display frame.
function commandLine() {
  const words = [];
  for (const name of ["seed", "lang", "runs", "ads", "clock", "fps", "speed"]) {
    if (params.has(name)) words.push("--" + name, params.get(name));
  }
  if (params.get("bot") === "1") words.push("--bot");
  // A phone plays by the phone's rules (tilt and taps); device=0 or 1 decides outright.
  const touchFirst = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
  if (params.has("device") ? params.get("device") === "1" : touchFirst) words.push("--device");
  return words;
}

function webGlAvailable() {
  try {
    const probe = document.createElement("canvas");
    return !!(probe.getContext("webgl2") || probe.getContext("webgl"));
  } catch (error) {
    return false;
  }
}

function callGame(name, ...args) {
  if (window.Module && Module.calledRun && Module["_" + name]) Module["_" + name](...args);
}

// Sound may start only inside a touch or key handler: the first one starts it.
function startSoundOnce() {
  callGame("lumivale_start_sound");
  if (window.Module && Module.calledRun) {
    for (const type of ["touchend", "mousedown", "keydown"])
      window.removeEventListener(type, startSoundOnce, true);
  }
}

// The device's tilt. Some browsers (iOS Safari) ask the player first, and only inside a tap:
// then the Allow tilt button asks.
function listenToMotion() {
  window.addEventListener("devicemotion", (event) => {
    const g = event.accelerationIncludingGravity;
    if (g && g.x !== null) callGame("lumivale_motion", g.x, g.y, g.z);
  });
}
function offerTilt(device) {
  const ask = window.DeviceMotionEvent && DeviceMotionEvent.requestPermission;
  if (!ask || !device) {
    listenToMotion();
    return;
  }
  const button = $("tilt");
  button.textContent = text.tilt;
  button.style.display = "inline-block";
  button.addEventListener("click", () => {
    DeviceMotionEvent.requestPermission()
      .then((answer) => {
        if (answer === "granted") {
          listenToMotion();
          button.style.display = "none";
        }
      })
      .catch(() => {});
  });
}

// The back gesture (or the browser's back button) pauses, as a phone's back key does: the
// page keeps one step of history of its own to catch it.
function catchBack() {
  history.pushState({ lumivale: true }, "");
  window.addEventListener("popstate", () => {
    callGame("lumivale_back");
    history.pushState({ lumivale: true }, "");
  });
}

function offerFullscreen() {
  const button = $("fullscreen");
  const root = document.documentElement;
  if (!root.requestFullscreen) {
    button.style.display = "none";
    return;
  }
  button.textContent = text.fullscreen;
  button.addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else root.requestFullscreen().catch(() => {});
    $("canvas").focus();
  });
}

function start() {
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    showMessage(text.noWasm);
    return;
  }
  if (!webGlAvailable()) {
    showMessage(text.noWebGl);
    return;
  }
  $("loadingText").textContent = text.loading;
  let storageNoticeShown = false;
  const words = commandLine();
  window.Module = {
    arguments: words,
    canvas: $("canvas"),
    // The game's own lines go to the console; its errors show on the page too.
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    setStatus: (status) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status);
      if (m) $("fill").style.width = Math.round((100 * Number(m[1])) / Number(m[2])) + "%";
    },
    onGameStarted: () => {
      // The first frame is drawn right after this, in the same display frame.
      window.lumivaleFirstFrame = performance.now();
      $("loading").style.display = "none";
      $("canvas").focus();
    },
    onGameFailed: (message) => showMessage(text.failed + message),
    onGameQuit: () => showMessage(text.closed),
    onStorageRefused: () => {
      if (storageNoticeShown) return;
      storageNoticeShown = true;
      window.lumivaleStorageNotices = (window.lumivaleStorageNotices || 0) + 1;
      $("notice").textContent = text.noStorage;
      $("notice").style.display = "block";
      setTimeout(() => ($("notice").style.display = "none"), 8000);
    },
    onAbort: (what) => showMessage(text.failed + what),
  };
  for (const type of ["touchend", "mousedown", "keydown"])
    window.addEventListener(type, startSoundOnce, true);
  offerTilt(words.includes("--device"));
  catchBack();
  offerFullscreen();
  const script = document.createElement("script");
  script.src = "lumivale.js";
  script.onerror = () => showMessage(text.failed + "lumivale.js");
  document.body.appendChild(script);
}

start();
