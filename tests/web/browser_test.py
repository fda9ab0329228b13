#!/usr/bin/env python3
"""Plays the browser build in headless Chromium over WebDriver (chromedriver, plain HTTP,
no packages beyond Python's own): at a phone size with touch and at a tablet size, the
start screens, a new learner made on the login, the way to ck2q1l1 through the checkpoint
menus and ck2q1l1 answered, all with taps, the slot kept in the browser's storage, the page
reloaded and the learner in the chooser. With the desktop program, the learner file moves
both ways: the one exported from the page reads on the desktop with its slot, and one the
desktop wrote, imported on the learner-files screen, lists in the chooser and loads.
The web app on a copy of the site: the download at start (at most 700 KB gzip), the manifest
as the browser reads it, the service worker's one cache, the school test server through the
partner login and the progress download, the back key (Escape, the browser's back button),
the learner-files screen's export (a download) and a refused import, every screen's sounds
decoded, a new build replacing the cache as a whole, then offline (network cut through the
DevTools protocol, server stopped): the chooser lists the learner and ck2q1l1 plays. Held
upright, a phone asks to be turned. Sounds come from the voice pack screen by screen: at the
start only the first screen's, and every clip of jogo4 and jogo6 (texts built by templates,
lists and repeats) arrives and decodes.

    browser_test.py SITE_DIR OUT_DIR DESKTOP_PROGRAM    (screenshots and figures go to OUT_DIR)
"""
import base64, functools, shutil, http.server, json, os, socket, subprocess, sys, tempfile, threading, time, urllib.request

SITE, OUT, DESKTOP = sys.argv[1], sys.argv[2], sys.argv[3]
SITE_COPY = os.path.join(OUT, "site-copy")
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

    def js_async(self, script, *args):
        """Runs `script`, whose last argument is the callback that gives the result."""
        return self.call("POST", "/execute/async", {"script": script, "args": list(args)})

    def cdp(self, cmd, params=None):
        """A DevTools protocol command on the page."""
        return self.call("POST", "/goog/cdp/execute", {"cmd": cmd, "params": params or {}})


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

        # A learner file the desktop wrote, imported on the learner-files screen (the settings'
        # "Files"), as the file picker hands it over; logging out leads to the chooser.
        with tempfile.TemporaryDirectory() as folder:
            desktop_bytes = desktop_learner_file(folder)
        tap_to("btnMenu", "menu")
        tap_to("btnSettings", "settings")
        tap_to("btnArquivos", "learner_files")
        tap("btnImportar")
        wd.js("Module.front.addPicked([new File([new Uint8Array(arguments[0])], 'userMV02_Ana.dat')])", list(desktop_bytes))
        wait_for(lambda: label("mensagem").startswith("Importado · Imported: Ana"), f"the import's message (it says {label('mensagem')!r})")
        wd.call("POST", "/back", {})
        wait_for(lambda: screen() == "settings", "the settings after the browser's back button")
        tap("btnLogout")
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


# --- the installed web app: offline cache, manifest, sounds, back key, school server, offline ---

def gzip_size(path):
    import gzip
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def open_page(wd, url):
    """Navigates and waits for the first frame; the time from navigation to it in ms."""
    wd.js("window.marvindoStats = null")
    started = time.time()
    wd.call("POST", "/url", {"url": url})
    wait_for(lambda: wd.js("return window.marvindoStats && marvindoStats.frames > 0"), "the first frame", 30)
    return round((time.time() - started) * 1000)


class Game:
    """Taps and reads of the game on one page."""

    def __init__(self, wd, touch=False):
        self.wd, self.touch = wd, touch

    def screen(self):
        return self.wd.js("return marvindoStats.screen")

    def locate(self, path):
        dpr = self.wd.js("return window.devicePixelRatio")
        p = self.wd.js("const f = Module.cwrap('marvindo_locate', 'number', ['string', 'number']);"
                       "return [f(arguments[0], 0), f(arguments[0], 1)]", path)
        return None if p[0] < 0 else (p[0] / dpr, p[1] / dpr)

    def tap(self, path):
        at = wait_for(lambda: self.locate(path), f"'{path}' on {self.screen()}")
        self.wd.tap(at[0], at[1], self.touch)

    def label(self, path):
        return self.wd.js("return Module.ccall('marvindo_label', 'string', ['string'], [arguments[0]])", path)

    def reach(self, next_screen, seconds=10):
        wait_for(lambda: self.screen() == next_screen, f"{next_screen} (on {self.screen()})", seconds)
        time.sleep(0.4)  # the loading cover lifts

    def tap_to(self, path, next_screen, seconds=10):
        self.tap(path)
        self.reach(next_screen, seconds)

    def play_ck2q1l1(self):
        self.tap_to("botoes/btn1", "checkpoint_intro")
        self.tap_to("grupos/grupo1", "checkpoint_menu1")
        self.tap_to("planeta1", "ck2q1l1", 8)
        for k, answer in enumerate(ANSWERS):
            self.tap(f"grpTelas/#{k}/{answer}")
            time.sleep(1.7)
        time.sleep(2.5)
        return self.label("placar")


def sound_check(wd, game):
    """Opens every screen the designs hold and waits for the sounds it asks for: each one
    must be fetched and decoded by Web Audio. Returns {screen: [missing files]} and the count."""
    screens = wd.js("return Module.FS.readdir('/designs').filter(n => n.endsWith('.json')).map(n => n.slice(0, -5))")
    missing, decoded = {}, set()
    for name in sorted(screens):
        wd.js("Module.ccall('marvindo_open', null, ['string'], [arguments[0]])", name)
        try:
            wait_for(lambda: game.screen() == name, f"the screen {name}", 5)
        except AssertionError:
            continue  # a design that is not a screen of its own
        time.sleep(0.6)
        report = wd.js_async("Module.front.soundReport().then(arguments[arguments.length - 1])")
        decoded |= set(report["decoded"])
        if report["missing"]:
            missing[name] = sorted(set(report["missing"]) - set(sum(missing.values(), [])))
    return {k: v for k, v in missing.items() if v}, len(decoded)


def cache_figures(wd):
    return wd.js_async("""const done = arguments[arguments.length - 1];
        (async () => {
          const keys = (await caches.keys()).filter(k => k.startsWith('marvindo-'));
          let files = 0, bytes = 0;
          for (const k of keys) {
            const c = await caches.open(k);
            for (const r of await c.keys()) { files++; bytes += (await (await c.match(r)).arrayBuffer()).byteLength; }
          }
          return { caches: keys, files, bytes, controlled: !!navigator.serviceWorker.controller };
        })().then(done, e => done({ error: String(e) }));""")


def start_bytes(wd, site):
    """The files fetched up to the first frame, and their sizes as sent gzip-compressed."""
    names = wd.js("const t = marvindoStats.started + marvindoStats.firstFrame;"
                  "return performance.getEntriesByType('resource').filter(e => e.startTime <= t)"
                  ".map(e => new URL(e.name).pathname.slice(1)).concat(['index.html'])")
    names = sorted({n for n in names if os.path.isfile(os.path.join(site, n))})
    return names, sum(gzip_size(os.path.join(site, n)) for n in names)


def check_new_build(wd, game, site, old_cache, base):
    """A new build on the server (a changed page script, so a new cache name): the next visit
    installs it as a whole, it takes over on the start screens, and only its cache stays."""
    with open(os.path.join(site, "front.js"), "a") as f:
        f.write("\n// the next build\n")
    with open(os.path.join(site, "sw.js")) as f:
        text = f.read()
    new_cache = old_cache + "-next"
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(text.replace(f"const CACHE = '{old_cache}'", f"const CACHE = '{new_cache}'"))
    open_page(wd, base)

    def only_new():
        try:
            c = cache_figures(wd)
        except RuntimeError:  # the page is reloading
            return None
        return c if c and c.get("controlled") and c.get("caches") == [new_cache] else None
    figures = wait_for(only_new, "the new build's cache alone", 90)
    wait_for(lambda: wd.js("return window.marvindoStats && marvindoStats.frames > 0"), "the page of the new build", 30)
    script = wd.js_async("fetch('front.js').then(r => r.text()).then(arguments[arguments.length - 1])")
    assert script.endswith("// the next build\n"), "the page's script is not the new build's"
    game.reach("select_users", 15)
    return {"cache": new_cache, "files": figures["files"]}


def run_web_app(page_port, school_port, driver_port, out, server):
    wd = WebDriver(driver_port)
    downloads = os.path.join(out, "downloads")
    os.makedirs(downloads, exist_ok=True)
    wd.start(["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
              "--autoplay-policy=no-user-gesture-required", "--window-size=1280,800", f"--user-data-dir={out}/profile-app"],
             {"deviceMetrics": {"width": 1280, "height": 800, "pixelRatio": 1.0, "touch": False}})
    game, f = Game(wd), {}
    base = f"http://127.0.0.1:{page_port}/index.html"
    try:
        f["first_frame_first_visit_ms"] = open_page(wd, f"{base}?account_host=http://127.0.0.1:{school_port}")
        files, gz = start_bytes(wd, SITE)
        f["bytes_at_start_gzip"] = gz
        f["files_at_start"] = files
        assert gz <= 700 * 1024, f"the download at start is {gz} bytes gzip, over 700 KB: {files}"

        # Installable: the manifest reads without errors and the browser finds nothing missing.
        manifest = wd.cdp("Page.getAppManifest")
        assert manifest.get("url", "").endswith("manifest.webmanifest") and not manifest.get("errors"), manifest
        parsed = json.loads(manifest["data"])
        assert parsed["display"] == "fullscreen" and parsed["orientation"] == "landscape", parsed
        sizes = {i["sizes"] for i in parsed["icons"]}
        assert {"192x192", "512x512"} <= sizes, sizes
        installability = wd.cdp("Page.getInstallabilityErrors").get("installabilityErrors", [])
        assert not installability, f"the browser would not install the app: {installability}"

        # The service worker fetched every file of the build into its one cache.
        with open(os.path.join(SITE_COPY, "sw.js")) as sw:
            text = sw.read()
        cache_name = text.split("const CACHE = '")[1].split("'")[0]
        figures = wait_for(lambda: (lambda c: c if c.get("controlled") and c.get("caches") == [cache_name] else None)(
            cache_figures(wd)), "the service worker controlling the page with its cache", 90)
        listed = json.loads(text.split("const FILES = ")[1].split(";\n")[0])
        assert figures["files"] == len(listed), f"the cache holds {figures['files']} of {len(listed)} files"
        f["cache"] = {"name": cache_name, "files": figures["files"], "bytes": figures["bytes"]}

        # The HTTP through the browser: a partner learner of the school test server signs in
        # (the back key from the login reaches the partner login by build order), then the
        # progress download; the replies are readable across origins.
        def transfer(part):
            got = [h for h in wd.js("return marvindoStats.http || []") if part in h["url"]]
            return got[-1] if got else None

        game.reach("select_users", 15)
        game.tap_to("btnNovo", "login")
        wd.keys("\ue00c")
        game.reach("login_intro")
        game.tap("btnArvel")
        game.tap("email")
        wait_for(lambda: wd.js("return document.activeElement.id === 'field'"), "the text field over the e-mail field")
        wd.keys("maria")
        game.tap("btnEntrar")
        check = wait_for(lambda: transfer("check_arvel.php"), "the partner check", 20)
        assert check["status"] == 200 and not check["error"], f"the partner check: {check}"
        time.sleep(0.5)
        game.tap("btnProgresso")
        done = wait_for(lambda: transfer("load_user2_mv.php"), "the progress download", 20)
        assert done["status"] == 200 and not done["error"] and done["bytes"] > 0, f"the progress download: {done}"
        game.reach("menu", 20)
        assert game.label("saudacao") == "Olá, maria!", game.label("saudacao")
        wd.shot(f"{out}/app-1-menu.png")
        cors = wd.js_async("fetch(arguments[0], {method: 'POST', body: 'x=1', headers: {'Content-Type': 'application/x-www-form-urlencoded'}})"
                           ".then(r => arguments[arguments.length - 1]([r.status, r.headers.get('STATUS')]),"
                           " e => arguments[arguments.length - 1](String(e)))",
                           f"http://127.0.0.1:{school_port}/plume_app/tessel/load_user2_mv.php")
        assert isinstance(cors, list), f"the school server's reply is not readable from the page: {cors}"
        f["school_server"] = {"check": check, "download": done, "page_fetch_status": cors[0]}

        # The back key: Escape on the settings leads to the menu; the browser's back button on
        # the learner files to the settings.
        game.tap_to("btnSettings", "settings")
        wd.keys("\ue00c")
        game.reach("menu")
        game.tap_to("btnSettings", "settings")
        game.tap_to("btnArquivos", "learner_files")
        wd.call("POST", "/back", {})
        game.reach("settings")

        # The learner-files screen: the export downloads the learner's file; a file that is
        # no learner file is refused with the reason.
        game.tap_to("btnArquivos", "learner_files")
        assert game.label("linhas/linha0/nome") == "maria@arvel.com.br", game.label("linhas/linha0/nome")
        wd.cdp("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        game.tap("linhas/linha0/btnExportar")
        got = os.path.join(downloads, "userMV02_maria@arvel.com.br.dat")
        wait_for(lambda: os.path.exists(got) and os.path.getsize(got) > 0, "the exported learner file in the downloads")
        kept = wd.js("return Array.from(Module.FS.readFile('/data/marvindo2/userMV02_maria@arvel.com.br.dat'))")
        with open(got, "rb") as g:
            assert g.read() == bytes(kept), "the downloaded file differs from the learner's file"
        game.tap("btnImportar")
        wd.js("Module.front.addPicked([new File(['hello'], 'userMV02_Eva.dat')])")
        wait_for(lambda: "not a learner file" in game.label("mensagem"), f"the refusal (it says {game.label('mensagem')!r})")
        time.sleep(0.3)
        wd.shot(f"{out}/app-2-learner-files.png")
        wd.keys("\ue00c")
        game.reach("settings")
        game.tap_to("btnMenu", "menu")

        # Sound: every screen's clips fetched and decoded.
        missing, count = sound_check(wd, game)
        f["sounds_decoded"] = count
        f["sounds_missing"] = missing

        f["new_build"] = check_new_build(wd, game, SITE_COPY, cache_name, base)

        # Offline: the network cut off through the DevTools protocol and the page server
        # stopped; the page comes back from the cache, lists the learner and plays ck2q1l1.
        wd.cdp("Network.enable")
        wd.cdp("Network.emulateNetworkConditions", {"offline": True, "latency": 0, "downloadThroughput": -1,
                                                     "uploadThroughput": -1})
        server.shutdown()
        server.server_close()
        f["first_frame_offline_repeat_visit_ms"] = open_page(wd, base)
        game.reach("select_users", 15)
        assert game.label(f"{CHOOSER}/user0/texto") == "maria", game.label(f"{CHOOSER}/user0/texto")
        wd.shot(f"{out}/app-3-offline-chooser.png")
        game.tap_to(f"{CHOOSER}/user0", "menu")
        placar = game.play_ck2q1l1()
        assert placar == "130", f"ck2q1l1 offline ends with {placar!r}, not 130"
        wd.shot(f"{out}/app-4-offline-ck2q1l1.png")
        f["offline_ck2q1l1"] = placar
        assert not missing, f"sounds missing in the browser: {missing}"
    finally:
        wd.quit()
    return f


def run_upright_phone(page_port, driver_port, out):
    """A phone held upright: the game asks, in both languages with a picture, to be turned."""
    wd = WebDriver(driver_port)
    wd.start(["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=390,844",
              f"--user-data-dir={out}/profile-upright"],
             {"deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 2.0, "touch": True}})
    try:
        open_page(wd, f"http://127.0.0.1:{page_port}/index.html")
        hint = wd.js("const t = document.getElementById('turn'), r = t.getBoundingClientRect();"
                     "return {shown: getComputedStyle(t).display, w: r.width, h: r.height, text: t.innerText,"
                     " picture: !!t.querySelector('svg')}")
        assert hint["shown"] == "flex" and hint["w"] >= 390 and hint["h"] >= 844 and hint["picture"], hint
        assert "Vire o aparelho" in hint["text"] and "Turn your device" in hint["text"], hint
        wd.shot(f"{out}/upright-phone-hint.png")
        # Turned sideways, the hint goes and the game shows.
        wd.cdp("Emulation.setDeviceMetricsOverride", {"width": 844, "height": 390, "deviceScaleFactor": 2, "mobile": True})
        shown = wait_for(lambda: (lambda d: d if d == "none" else None)(
            wd.js("return getComputedStyle(document.getElementById('turn')).display")), "the hint hidden sideways")
        return {"hint": hint["text"].replace("\n", " / "), "sideways": shown}
    finally:
        wd.quit()


def start_school_server():
    program = os.path.join(os.path.dirname(DESKTOP), "..", "..", "tools", "school_server", "school_server")
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "school_server", "sample_data.json")
    proc = subprocess.Popen([program, "--data", data, "--port", "0"], stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    assert "serving" in line, f"the school test server did not start: {line!r}"
    return proc, int(line.rsplit(":", 1)[1])


def main():
    os.makedirs(OUT, exist_ok=True)
    server, page_port = serve(SITE)
    driver_port = free_port()
    driver = subprocess.Popen(["chromedriver", f"--port={driver_port}"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: _up(driver_port), "chromedriver", 15)
        results = {}
        # The phone is played held sideways; held upright it asks to be turned (run_upright_phone).
        # WEB_TEST_PARTS (for instance "app,upright") plays only those parts.
        parts = set(os.environ.get("WEB_TEST_PARTS", "phone,tablet,upright,app").split(","))
        for name, w, h, touch in (("phone", 844, 390, True), ("tablet", 1280, 800, False)):
            if name not in parts:
                continue
            results[name] = run(name, w, h, touch, page_port, driver_port, OUT)
            print(f"browser test {name} {w}x{h}: ok {json.dumps(results[name])}")
        if "upright" in parts:
            results["upright"] = run_upright_phone(page_port, driver_port, OUT)
            print(f"browser test upright phone: ok {json.dumps(results['upright'])}")
        if "app" in parts:
            # A copy of the site on a server of its own: the test puts a new build there, then
            # stops the server to go offline.
            shutil.rmtree(SITE_COPY, ignore_errors=True)
            shutil.copytree(SITE, SITE_COPY)
            app_server, app_port = serve(SITE_COPY)
            school, school_port = start_school_server()
            try:
                results["web_app"] = run_web_app(app_port, school_port, driver_port, OUT, app_server)
            finally:
                school.terminate()
                school.wait(10)
                app_server.shutdown()
            print(f"browser test web app: ok {json.dumps(results['web_app'])}")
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
