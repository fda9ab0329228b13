#!/usr/bin/env python3
"""Makes the browser build an installable, offline web app, as the last step of its build:

  - the Andika fonts cut down to the characters the designs and the program's texts use,
    plus Latin-1 for names a child types, as WOFF2 (pyftsubset);
  - icons at the sizes browsers ask for, drawn from the game's own roulette wheel on its
    sky colour (rsvg-convert), and the web app manifest;
  - sw.js, the service worker, holding the list of every file of the site and a cache name
    made from a hash of their contents: a new build installs a new cache as a whole.

    finish_site.py SOURCE_ROOT SITE_DIR
"""
import base64, hashlib, json, os, re, subprocess, sys

ROOT, SITE = sys.argv[1], sys.argv[2]
FONTS = [("/usr/share/fonts/truetype/andika/Andika-Regular.ttf", "Andika-Regular.woff2"),
         ("/usr/share/fonts/truetype/andika/Andika-Bold.ttf", "Andika-Bold.woff2")]
ICON_SIZES = [48, 72, 96, 144, 180, 192, 512]
SKY, NAVY = "#bfe7ff", "#24335f"


def texts_characters():
    """Every character in the designs and in the program's sources (its messages)."""
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
    chars |= set("\u2019\u2018\u201c\u201d\u2013\u2014\u2026\u00b7\u2022")
    for top in ("designs", "src"):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if name.endswith((".json", ".cpp", ".h", ".js", ".html")):
                    with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                        chars |= set(f.read())
    # Emoji are drawn by the system's emoji font; the text font leaves them out.
    return sorted(c for c in chars if c >= " " and not (0x1F000 <= ord(c) <= 0x1FAFF or 0x2600 <= ord(c) <= 0x27BF
                                                         or 0xFE00 <= ord(c) <= 0xFE0F or ord(c) == 0x200D))


def subset_fonts():
    os.makedirs(os.path.join(SITE, "fonts"), exist_ok=True)
    for old in os.listdir(os.path.join(SITE, "fonts")):
        os.unlink(os.path.join(SITE, "fonts", old))
    unicodes = ",".join("U+%04X" % ord(c) for c in texts_characters())
    for source, out in FONTS:
        subprocess.run(["pyftsubset", source, "--unicodes=" + unicodes, "--flavor=woff2", "--layout-features=*",
                        "--output-file=" + os.path.join(SITE, "fonts", out)], check=True)


def make_icons():
    with open(os.path.join(ROOT, "designs", "art", "roulette_wheel.svg"), "rb") as f:
        wheel = base64.b64encode(f.read()).decode()
    os.makedirs(os.path.join(SITE, "icons"), exist_ok=True)
    icons = []
    # "any": the wheel on a rounded sky square; "maskable": full bleed, the wheel inside
    # the safe circle a launcher may cut the icon to.
    for purpose, radius, inset in (("any", 96, 40), ("maskable", 0, 92)):
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
               f'width="512" height="512" viewBox="0 0 512 512">'
               f'<rect width="512" height="512" rx="{radius}" fill="{SKY}"/>'
               f'<circle cx="256" cy="256" r="{256 - inset + 8}" fill="{NAVY}"/>'
               f'<image x="{inset}" y="{inset}" width="{512 - 2 * inset}" height="{512 - 2 * inset}" '
               f'xlink:href="data:image/svg+xml;base64,{wheel}"/></svg>')
        source = os.path.join(SITE, "icons", f"icon-{purpose}.svg")
        with open(source, "w") as f:
            f.write(svg)
        for size in ICON_SIZES if purpose == "any" else [192, 512]:
            name = f"icons/{purpose}-{size}.png"
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", os.path.join(SITE, name), source],
                           check=True)
            icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": purpose})
        os.unlink(source)
    manifest = {
        "name": "Marvindo 2", "short_name": "Marvindo 2", "lang": "pt-BR",
        "description": "Inglês para crianças · English practice for children",
        "start_url": "./index.html", "scope": "./", "id": "./index.html",
        "display": "fullscreen", "display_override": ["fullscreen", "standalone"],
        "orientation": "landscape", "background_color": SKY, "theme_color": NAVY, "icons": icons,
    }
    with open(os.path.join(SITE, "manifest.webmanifest"), "w") as f:
        json.dump(manifest, f, indent=1, ensure_ascii=False)


def write_service_worker():
    files = []
    for folder, _, names in os.walk(SITE):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), SITE).replace(os.sep, "/")
            if path != "sw.js":
                files.append(path)
    files.sort()
    digest = hashlib.sha256()
    for path in files:
        digest.update(path.encode() + b"\0")
        with open(os.path.join(SITE, path), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    with open(os.path.join(ROOT, "tools", "web_app", "sw.in.js")) as f:
        template = f.read()
    text = template.replace("@CACHE@", "marvindo-" + digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files, indent=0))
    with open(os.path.join(SITE, "sw.js"), "w") as f:
        f.write(text)
    return len(files)


if __name__ == "__main__":
    subset_fonts()
    make_icons()
    count = write_service_worker()
    print(f"web app: {count} files in the offline cache")
