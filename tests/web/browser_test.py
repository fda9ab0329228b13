#!/usr/bin/env python3
"""Plays the browser build in headless Chromium over WebDriver (chromedriver, plain HTTP,
no packages beyond Python's own): at a phone size with touch and at a tablet size, the
start screens, a new learner made on the login, ck2q1l1 answered with taps, the slot kept
in the browser's storage, the page reloaded and the learner in the chooser.

    browser_test.py SITE_DIR OUT_DIR    (screenshots and figures go to OUT_DIR)
"""
import base64, functools, http.server, json, os, socket, subprocess, sys, threading, time, urllib.request

SITE, OUT = sys.argv[1], sys.argv[2]
ANSWERS = ["2", "1", "4", "3", "1", "4", "4", "2", "3", "2", "2", "1", "3"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    port = free_port()
    handler = functools.partial(Quiet, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, port


class WebDriver:
    def __init__(self, port):
        self.base = f"http://127.0.0.1:{port}"
        self.session = None

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        url = self.base + (path if self.session is None or path == "/session" else f"/session/{self.session}{path}")
        req = urllib.request.Request(url, data=data, method=method, headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=60) as r:
                return json.loads(r.read() or b"{}").get("value")
        except urllib.error.HTTPError as e:
            raise RuntimeError(f"WebDriver {method} {path}: {e.code} {e.read()[:400]!r}") from None

    def start(self, args, mobile=None):
        options = {"args": args, "binary": "/usr/bin/chromium"}
        if mobile:
            options["mobileEmulation"] = mobile
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome", "goog:chromeOptions": options}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]

    def js(self, script, *args):
        return self.call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def tap(self, x, y, touch):
        kind = "touch" if touch else "mouse"
        actions = [{"type": "pointerMove", "duration": 0, "x": int(x), "y": int(y), "origin": "viewport"},
                   {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 60},
                   {"type": "pointerUp", "button": 0}]
        self.call("POST", "/actions", {"actions": [{"type": "pointer", "id": "finger", "parameters": {"pointerType": kind},
                                                    "actions": actions}]})
        self.call("DELETE", "/actions")

    def keys(self, text):
        actions = []
        for ch in text:
            actions += [{"type": "keyDown", "value": ch}, {"type": "keyUp", "value": ch}]
        self.call("POST", "/actions", {"actions": [{"type": "key", "id": "kb", "actions": actions}]})

    def shot(self, file):
        with open(file, "wb") as f:
            f.write(base64.b64decode(self.call("GET", "/screenshot")))

    def quit(self):
        if self.session:
            self.call("DELETE", "")


def wait_for(check, what, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def run(size_name, width, height, touch, page_port, driver_port, out):
    wd = WebDriver(driver_port)
    args = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--autoplay-policy=no-user-gesture-required",
            f"--window-size={width},{height}", f"--user-data-dir={out}/profile-{size_name}"]
    # The viewport is exactly the size asked for: a phone (touch, two pixels a point) or a tablet.
    mobile = {"deviceMetrics": {"width": width, "height": height, "pixelRatio": 2.0 if touch else 1.0, "touch": touch}}
    wd.start(args, mobile)
    figures = {}
    try:
        loaded = time.time()
        wd.call("POST", "/url", {"url": f"http://127.0.0.1:{page_port}/index.html"})
        stats = lambda: wd.js("return window.marvindoStats && marvindoStats.frames > 0 ? marvindoStats : null")
        first = wait_for(stats, "the first frame")
        figures["first_frame_ms"] = round(first["firstFrame"], 1)
        figures["first_frame_after_navigation_ms"] = round((time.time() - loaded) * 1000)
        screen = lambda: wd.js("return marvindoStats.screen")
        dpr = wd.js("return window.devicePixelRatio")
        wd.shot(f"{out}/{size_name}-1-start.png")

        def locate(path):
            p = wd.js("const f = Module.cwrap('marvindo_locate', 'number', ['string', 'number']);"
                      "return [f(arguments[0], 0), f(arguments[0], 1)]", path)
            return None if p[0] < 0 else (p[0] / dpr, p[1] / dpr)

        def tap(path):
            at = wait_for(lambda: locate(path), f"'{path}' on {screen()}")
            wd.tap(at[0], at[1], touch)

        # The start screens lead to the chooser by themselves; a new learner from there.
        tap("btnNovo")
        tap("opcao2")
        wd.shot(f"{out}/{size_name}-2-login.png")
        tap("email")
        wait_for(lambda: wd.js("return document.activeElement.id === 'field'"), "the text field over the name field")
        wd.keys("Lia")
        wd.shot(f"{out}/{size_name}-3-typed.png")
        tap("confirmar")
        wait_for(lambda: screen() not in ("login", "select_users", "initial", ""), "a screen after the login", 10)
        figures["after_login"] = screen()

        wd.js("Module.ccall('marvindo_open', null, ['string'], ['ck2q1l1'])")
        wait_for(lambda: screen() == "ck2q1l1", "ck2q1l1")
        for k, answer in enumerate(ANSWERS):
            tap(f"grpTelas/#{k}/{answer}")
            if k == 6:
                wd.shot(f"{out}/{size_name}-4-ck2q1l1.png")
            time.sleep(1.7)
        time.sleep(2.5)
        wd.shot(f"{out}/{size_name}-5-end.png")
        times = wd.js("return marvindoStats.frameMs.slice(-300)")
        times.sort()
        figures["frame_ms_median_ck2q1l1"] = round(times[len(times) // 2], 2)
        figures["frame_ms_p95_ck2q1l1"] = round(times[int(len(times) * 0.95)], 2)
        wait_for(lambda: wd.js("return Module.front.idle()"), "the data folder kept in IndexedDB")
        files = wd.js("return Module.front.learnerFiles()")
        assert files, "no learner file in the browser's storage"
        points = wd.js("const b = Module.FS.readFile('/data/marvindo2/' + arguments[0]); return b.length", files[0])
        figures["learner_file"] = f"{files[0]} ({points} bytes)"
        # The exported bytes, for reading in the desktop build.
        exported = wd.js("let s = ''; for (const b of Module.FS.readFile('/data/marvindo2/' + arguments[0])) "
                         "s += String.fromCharCode(b); return btoa(s)", files[0])
        with open(f"{out}/{size_name}-{files[0]}", "wb") as f:
            f.write(base64.b64decode(exported))

        wd.call("POST", "/refresh", {})
        wait_for(lambda: wd.js("return window.marvindoStats && marvindoStats.frames > 0 && marvindoStats.screen"), "the page again")
        try:
            wait_for(lambda: screen() == "select_users", "the chooser after the reload", 15)
        except AssertionError:
            wd.shot(f"{out}/{size_name}-6-not-chooser.png")
            raise AssertionError(f"the chooser did not show after the reload (screen {screen()!r})") from None
        time.sleep(0.5)
        wd.shot(f"{out}/{size_name}-6-chooser.png")
        labels = wd.js("return Module.front.learnerFiles()")
        assert any("Lia" in n for n in labels), f"the learner is gone after the reload: {labels}"
        figures["chooser_after_reload"] = labels
    finally:
        wd.quit()
    return figures


def main():
    os.makedirs(OUT, exist_ok=True)
    server, page_port = serve(SITE)
    driver_port = free_port()
    driver = subprocess.Popen(["chromedriver", f"--port={driver_port}"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: _up(driver_port), "chromedriver", 15)
        results = {}
        for name, w, h, touch in (("phone", 390, 844, True), ("tablet", 1280, 800, False)):
            results[name] = run(name, w, h, touch, page_port, driver_port, OUT)
            print(f"browser test {name} {w}x{h}: ok {json.dumps(results[name])}")
        with open(f"{OUT}/figures.json", "w") as f:
            json.dump(results, f, indent=2)
    finally:
        driver.terminate()
        driver.wait(10)
        server.shutdown()


def _up(port):
    try:
        urllib.request.urlopen(f"http://127.0.0.1:{port}/status", timeout=1)
        return True
    except OSError:
        return False


if __name__ == "__main__":
    main()
