#!/usr/bin/env python3
"""Plays the built page in headless Chromium, driven through chromedriver's WebDriver
protocol (Python's standard library only), against a server of its own on 127.0.0.1.

    web/browser_test.py build/web [--out DIR] [--seconds 30]

Checks: the autoplayer's frames advance for the whole time with no console error, the run's
screenshot is not blank, the save holds the run's stars after a reload, a touch on Play
starts a run, the back gesture is the back key, and a browser that refuses storage gets one
notice while play goes on. Prints
the figures it measured (first frame, frames per second, the browser's CPU, the run line).
"""

import argparse
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

WIDTH, HEIGHT = 540, 960
# Where Play sits on the start screen, as shares of the page (the start screen's layout).
PLAY_AT = (0.5, 0.53)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", free_port()), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Driver:
    """A chromedriver of our own and one browser session in it."""

    def __init__(self, profile, touch=False, init_script=None):
        self.port = free_port()
        self.process = subprocess.Popen(["chromedriver", f"--port={self.port}"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        for _ in range(100):
            try:
                self.call("GET", "/status")
                break
            except OSError:
                time.sleep(0.1)
        args = ["--headless=new", "--disable-gpu", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run",
                "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required",
                f"--user-data-dir={profile}", f"--window-size={WIDTH},{HEIGHT}"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": shutil.which("chromium") or "/usr/bin/chromium",
                                   "args": args},
            "goog:loggingPrefs": {"browser": "ALL"}}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]
        # The page's area, not the window's, is the phone-sized screen.
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": touch})
        if touch:
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        if init_script:
            self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": init_script})

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=120) as response:
            return json.loads(response.read() or b"{}").get("value")

    def s(self, method, path, body=None):
        return self.call(method, f"/session/{self.session}{path}", body)

    def cdp(self, command, params):
        return self.s("POST", "/goog/cdp/execute", {"cmd": command, "params": params})

    def open(self, url):
        self.s("POST", "/url", {"url": url})

    def js(self, script):
        return self.s("POST", "/execute/sync", {"script": script, "args": []})

    def logs(self):
        return self.s("POST", "/se/log", {"type": "browser"}) or []

    def screenshot(self):
        return base64.b64decode(self.s("GET", "/screenshot"))

    def quit(self):
        try:
            self.s("DELETE", "")
        finally:
            self.process.terminate()
            self.process.wait(timeout=10)


def frames(driver):
    return driver.js("return window.Module && Module.calledRun ? Module._lumivale_frames() : 0;")


def dump(driver):
    text = driver.js("return Module.UTF8ToString(Module._lumivale_dump());")
    return json.loads(text)


def wait_for(what, check, seconds):
    end = time.time() + seconds
    while time.time() < end:
        value = check()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {what}")


def png_colours(png):
    """How many different colours the PNG's pixels hold (8-bit RGB or RGBA)."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        chunk = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB(A) screenshots"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += chunk
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for row in range(height):
        line = raw[row * (stride + 1):(row + 1) * (stride + 1)]
        kind, data = line[0], bytearray(line[1:])
        for i in range(stride):
            left = data[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                data[i] = (data[i] + left) & 255
            elif kind == 2:
                data[i] = (data[i] + up) & 255
            elif kind == 3:
                data[i] = (data[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                data[i] = (data[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        if row % 8 == 0:
            for x in range(0, stride, channels * 8):
                colours.add(bytes(data[x:x + 3]))
        previous = data
    return len(colours)


def errors_in(entries):
    return [e["message"] for e in entries if e.get("level") == "SEVERE"]


def browser_cpu_seconds(driver):
    """CPU time of chromedriver's browser and all its processes, in seconds."""
    total, tick = 0.0, os.sysconf("SC_CLK_TCK")
    children = {driver.process.pid}
    stats = {}
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                stats[int(pid)] = (int(fields[1]), int(fields[11]) + int(fields[12]))
            except OSError:
                pass
    grew = True
    while grew:
        grew = False
        for pid, (parent, _) in stats.items():
            if parent in children and pid not in children:
                children.add(pid)
                grew = True
    for pid in children - {driver.process.pid}:
        total += stats.get(pid, (0, 0))[1] / tick
    return total


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--out", default="build/web-test")
    parser.add_argument("--seconds", type=float, default=30)
    options = parser.parse_args()
    os.makedirs(options.out, exist_ok=True)
    server = serve(options.page)
    address = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    failures = []
    profile = tempfile.mkdtemp(prefix="lumivale-chromium-")
    driver = Driver(profile)
    try:
        # The autoplayer for the given time, at a player's pace.
        opened = time.time()
        driver.open(address + "?bot=1&seed=3&lang=en")
        wait_for("the first frame", lambda: frames(driver) > 0, 60)
        first_frame = driver.js("return window.lumivaleFirstFrame;")
        print(f"browser: first frame {first_frame:.0f} ms after the page opened"
              f" ({(time.time() - opened) * 1000:.0f} ms as the test saw it)")
        time.sleep(2)
        start_frames, start_time, start_cpu = frames(driver), time.time(), browser_cpu_seconds(driver)
        time.sleep(max(0.0, options.seconds - 2))
        end_frames, end_time, end_cpu = frames(driver), time.time(), browser_cpu_seconds(driver)
        fps = (end_frames - start_frames) / (end_time - start_time)
        cpu = 100 * (end_cpu - start_cpu) / (end_time - start_time)
        print(f"browser: {end_frames:.0f} frames, {fps:.1f} frames a second, browser CPU {cpu:.0f}%"
              f" of one core at {WIDTH}x{HEIGHT}")
        if end_frames <= start_frames:
            failures.append("the frame count did not advance")
        shot = driver.screenshot()
        with open(os.path.join(options.out, "run.png"), "wb") as f:
            f.write(shot)
        colours = png_colours(shot)
        print(f"browser: the run's screenshot ({options.out}/run.png) has {colours} colours")
        if colours < 16:
            failures.append(f"the run's screenshot is blank ({colours} colours)")
        if dump(driver)["screens"]["Title"]:
            failures.append("the autoplayer never left the start screen")
        failures += [f"console error: {m}" for m in errors_in(driver.logs())]

        # A whole run, quickly, then the save after a reload.
        driver.open(address + "?bot=1&seed=3&speed=24")
        line = wait_for("the run's line", lambda: next(
            (m for m in (e["message"] for e in driver.logs()) if "run 1:" in m), None), 240)
        line = re.search(r"run 1: [^\"]*", line).group(0).rstrip("\\n")
        print(f"browser: {line}")
        stars = int(re.search(r"money (\d+)", line).group(1))
        # The autoplayer goes back to the start screen, which banks the stars and saves.
        wait_for("the stars banked", lambda: dump(driver)["PlayerController"]["money"] == stars
                 and not dump(driver)["PlayerController"]["inGameStars"], 60)
        wait_for("the save written back", lambda: driver.js(
            "return !Module.lumivaleStorage.busy;"), 10)
        driver.open(address)
        wait_for("the game after the reload", lambda: frames(driver) > 5, 60)
        money = dump(driver)["PlayerController"]["money"]
        if money != stars:
            failures.append(f"after a reload the save holds {money} stars, the run banked {stars}")
        else:
            print(f"browser: after a reload the save holds the run's {money} stars")
        failures += [f"console error: {m}" for m in errors_in(driver.logs())]
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)

    # A phone: a touch on Play starts a run.
    profile = tempfile.mkdtemp(prefix="lumivale-chromium-")
    driver = Driver(profile, touch=True)
    try:
        driver.open(address + "?device=1")
        wait_for("the start screen", lambda: frames(driver) > 30, 60)
        x, y = PLAY_AT[0] * WIDTH, PLAY_AT[1] * HEIGHT
        point = [{"x": x, "y": y}]
        driver.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        driver.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        try:
            wait_for("the run after a touch on Play",
                     lambda: dump(driver)["screens"].get("PlayMenu"), 10)
            print("browser: a touch on Play started a run")
        except AssertionError as error:
            failures.append(str(error))
        with open(os.path.join(options.out, "phone.png"), "wb") as f:
            f.write(driver.screenshot())
        # The back gesture is the phone's back key: on the start screen it asks to leave.
        driver.open(address + "?device=1")
        wait_for("the start screen again", lambda: frames(driver) > 30, 60)
        driver.js("history.back();")
        try:
            wait_for("the exit dialog after the back gesture",
                     lambda: dump(driver)["screens"].get("ExitMenu"), 10)
            print("browser: the back gesture reached the game as its back key")
        except AssertionError as error:
            failures.append(str(error))
        failures += [f"console error: {m}" for m in errors_in(driver.logs())]
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)

    # A browser that refuses IndexedDB: one notice, and play goes on.
    refuse = ("Object.defineProperty(window, 'indexedDB', {get() {"
              " throw new DOMException('refused', 'SecurityError'); }});")
    profile = tempfile.mkdtemp(prefix="lumivale-chromium-")
    driver = Driver(profile, init_script=refuse)
    try:
        driver.open(address + "?bot=1&seed=3")
        wait_for("play without storage", lambda: frames(driver) > 120, 60)
        notices = driver.js("return window.lumivaleStorageNotices || 0;")
        if notices != 1:
            failures.append(f"refused storage: the notice was shown {notices} times")
        else:
            print("browser: a refused storage is said once and play goes on")
        failures += [f"console error: {m}" for m in errors_in(driver.logs())]
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
        server.shutdown()

    for failure in failures:
        print(f"browser test: FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
