#!/usr/bin/env python3
"""Plays the browser build in headless Chromium over WebDriver (chromedriver, plain HTTP,
no packages beyond Python's own): at a phone size with touch and at a tablet size, the
start screens, a new learner made on the login, the way to ck2q1l1 through the checkpoint
menus and ck2q1l1 answered, all with taps, the slot kept in the browser's storage, the page
reloaded and the learner in the chooser. With the desktop program, the learner file moves
both ways: the one exported from the page reads on the desktop with its slot, and one the
desktop wrote, imported into the page, lists in the chooser and loads. Sounds come from the
voice pack screen by screen: at the start only the first screen's, and every clip of jogo4
and jogo6 (texts built by templates, lists and repeats) arrives and decodes.

    browser_test.py SITE_DIR OUT_DIR DESKTOP_PROGRAM    (screenshots and figures go to OUT_DIR)
"""
import base64, functools, http.server, json, os, socket, subprocess, sys, tempfile, threading, time, urllib.request

SITE, OUT, DESKTOP = sys.argv[1], sys.argv[2], sys.argv[3]
CHOOSER = "UserList/conteudo/btns"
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


def desktop(data_dir, script):
    """Runs the desktop program headless on the data folder; its printed lines."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
    try:
        r = subprocess.run([DESKTOP, "--headless", "--data-dir", data_dir, "--script", f.name],
                           capture_output=True, text=True, timeout=60)
    finally:
        os.unlink(f.name)
    if r.returncode != 0:
        raise AssertionError(f"the desktop program failed ({r.returncode}):\n{r.stdout[-2000:]}\n{r.stderr[-2000:]}")
    return r.stdout.splitlines()


def desktop_state(lines):
    states = [l[len("state "):] for l in lines if l.startswith("state ")]
    assert states, "the desktop program printed no state:\n" + "\n".join(lines[-40:])
    return json.loads(states[-1])


# A learner made on the desktop: a new learner on the login, then the first planet of
# checkpoint group 1 visited (the visit is saved before the take-off).
DESKTOP_LEARNER = """start
wait 3.1
tap btnNovo
tap opcao2
type email Ana
tap confirmar
wait 1
tap botoes/btn1
wait 1.5
tap grupos/grupo1
wait 1.5
tap planeta1
wait 3.5
state
"""


def desktop_learner_file(folder):
    state = desktop_state(desktop(folder, DESKTOP_LEARNER))
    assert state["planetas_visitados"] == 1 and state["m1_p1"], f"the desktop visit is not in the state: {state}"
    with open(os.path.join(folder, "userMV02_Ana.dat"), "rb") as f:
        return f.read()


def sound_files(wd):
    """The files the open screen's clips play, as the page names them."""
    listed = wd.js("return Module.ccall('marvindo_sound_files', 'string', [], [])")
    return sorted(set(f for f in listed.split("\n") if f))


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
        # Sounds load screen by screen: at the start the page has asked only for clips of
        # the screen on show (no manifest, no other screen's speech).
        asked = wd.js("return performance.getEntriesByType('resource').map(e => e.name)"
                      ".filter(n => n.includes('/sounds/')).map(n => n.slice(n.indexOf('sounds/')))")
        own = sound_files(wd)
        assert set(asked) <= set(own), f"at the start the page asked for {sorted(set(asked) - set(own))}, not clips of {screen()}"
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

        def label(path):
            return wd.js("return Module.ccall('marvindo_label', 'string', ['string'], [arguments[0]])", path)

        def tap_to(path, next_screen, seconds=10):
            tap(path)
            wait_for(lambda: screen() == next_screen, f"{next_screen} after tapping '{path}' (on {screen()})", seconds)
            time.sleep(0.4)  # the loading cover lifts

        # The way a child goes: the main menu, the checkpoints, group 1, its first planet
        # and the ship's three-second take-off.
        if screen() != "menu":
            raise AssertionError(f"the login did not lead to the main menu (screen {screen()!r})")
        tap_to("botoes/btn1", "checkpoint_intro")
        tap_to("grupos/grupo1", "checkpoint_menu1")
        wd.shot(f"{out}/{size_name}-4-checkpoint-menu.png")
        took_off = time.time()
        tap_to("planeta1", "ck2q1l1", 8)
        figures["take_off_s"] = round(time.time() - took_off, 1)
        assert figures["take_off_s"] >= 2.9, f"ck2q1l1 opened before the take-off ended ({figures['take_off_s']} s)"
        for k, answer in enumerate(ANSWERS):
            tap(f"grpTelas/#{k}/{answer}")
            if k == 6:
                wd.shot(f"{out}/{size_name}-5-ck2q1l1.png")
            time.sleep(1.7)
        time.sleep(2.5)
        wd.shot(f"{out}/{size_name}-6-end.png")
        assert label("placar") == "130", f"the end view shows {label('placar')!r}, not 130"
        times = wd.js("return marvindoStats.frameMs.slice(-300)")
        times.sort()
        figures["frame_ms_median_ck2q1l1"] = round(times[len(times) // 2], 2)
        figures["frame_ms_p95_ck2q1l1"] = round(times[int(len(times) * 0.95)], 2)
        wait_for(lambda: wd.js("return Module.front.idle()"), "the data folder kept in IndexedDB")
        files = wd.js("return Module.front.learnerFiles()")
        assert files == ["userMV02_Lia.dat"], f"the browser's storage holds {files}"

        wd.call("POST", "/refresh", {})
        wait_for(lambda: wd.js("return window.marvindoStats && marvindoStats.frames > 0 && marvindoStats.screen"), "the page again")
        try:
            wait_for(lambda: screen() == "select_users", "the chooser after the reload", 15)
        except AssertionError:
            wd.shot(f"{out}/{size_name}-7-not-chooser.png")
            raise AssertionError(f"the chooser did not show after the reload (screen {screen()!r})") from None
        time.sleep(0.5)
        wd.shot(f"{out}/{size_name}-7-chooser.png")
        listed = wd.js("return Module.front.learnerFiles()")
        assert listed == files and label(f"{CHOOSER}/user0/texto") == "Lia", \
            f"the learner is gone after the reload: {listed}, chooser shows {label(f'{CHOOSER}/user0/texto')!r}"
        figures["chooser_after_reload"] = listed

        # The export; after the reload its bytes are the ones the page read back from IndexedDB.
        exported = wd.js("return Module.front.exportFiles().map(f => { let s = ''; for (const b of f.bytes) "
                         "s += String.fromCharCode(b); return [f.name, btoa(s)]; })")
        assert [n for n, _ in exported] == files, f"the export gives {[n for n, _ in exported]}"
        exported_bytes = base64.b64decode(exported[0][1])
        figures["learner_file"] = f"{files[0]} ({len(exported_bytes)} bytes)"

        # The exported file read by the desktop program: the chooser lists it and its state has the slot.
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, files[0]), "wb") as f:
                f.write(exported_bytes)
            lines = desktop(folder, f"start\nwait 3.1\ntree {CHOOSER}\ntap {CHOOSER}/user0\nwait 1\nstate\n")
            assert any('label="Lia"' in l for l in lines), "the desktop chooser does not list Lia:\n" + "\n".join(lines[-30:])
            state = desktop_state(lines)
            assert state["cp_pontosA"] == 130 and state["cp_feitas"] == 1, \
                f"the desktop reads slot A {state['cp_pontosA']}, {state['cp_feitas']} done"
            figures["desktop_reads_export"] = {"cp_pontosA": state["cp_pontosA"], "email": state.get("email")}

        # A learner file the desktop wrote, imported into the page; the page starts again.
        with tempfile.TemporaryDirectory() as folder:
            desktop_bytes = desktop_learner_file(folder)
        wd.js("window.marvindoBeforeImport = 1; Module.front.importFile('userMV02_Ana.dat', new Uint8Array(arguments[0]))",
              list(desktop_bytes))
        wait_for(lambda: wd.js("return !window.marvindoBeforeImport && window.marvindoStats && marvindoStats.frames > 0"),
                 "the page started again after the import")
        try:
            wait_for(lambda: screen() == "select_users", "the chooser after the import", 15)
        except AssertionError:
            wd.shot(f"{out}/{size_name}-8-not-chooser.png")
            raise AssertionError(f"the chooser did not show after the import (screen {screen()!r})") from None
        time.sleep(0.5)
        wd.shot(f"{out}/{size_name}-8-chooser-imported.png")
        names = {}
        for k in range(4):
            if locate(f"{CHOOSER}/user{k}"):
                names[label(f"{CHOOSER}/user{k}/texto")] = f"{CHOOSER}/user{k}"
        assert set(names) == {"Lia", "Ana"}, f"the chooser lists {sorted(names)}, not Lia and Ana"
        figures["chooser_after_import"] = sorted(names)

        # The desktop's learner loads: the greeting has her name and the checkpoints count her visit.
        tap_to(names["Ana"], "menu")
        assert label("saudacao") == "Olá, Ana!", f"the menu greets {label('saudacao')!r}"
        tap_to("botoes/btn1", "checkpoint_intro")
        assert label("planets/contador") == "01", f"the checkpoints count {label('planets/contador')!r} visits"
        wd.shot(f"{out}/{size_name}-9-ana-checkpoints.png")

        # Every clip of the games whose texts templates, lists and repeats build arrives
        # from the voice pack and decodes (the page asks for them as the screen opens).
        if size_name == "tablet":
            for game in ("jogo4", "jogo6"):
                wd.js("Module.ccall('marvindo_open', null, ['string'], [arguments[0]])", game)
                wait_for(lambda: screen() == game, game)
                files = sound_files(wd)
                states = lambda: wd.js("return arguments[0].map(f => Module.front.soundState(f))", files)
                wait_for(lambda: "loading" not in states(), f"the clips of {game}", 30)
                bad = [f"{f} ({st})" for f, st in zip(files, states()) if st != "ok"]
                speech = [f for f in files if f.startswith("sounds/say-")]
                assert speech, f"{game} plays no speech"
                assert not bad, f"{game}: {len(bad)} of its {len(files)} clips did not arrive: {bad[:10]}"
                figures[f"{game}_clips"] = f"{len(speech)} speech files and {len(files) - len(speech)} others, all arrived and decoded"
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
