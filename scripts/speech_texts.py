#!/usr/bin/env python3
"""Prints every text the designs say ("say" clips), one a line, for the web build's speech files."""
import json, pathlib, sys

def walk(value, out):
    if isinstance(value, dict):
        say = value.get("say")
        if isinstance(say, str) and say and "\n" not in say:
            out.add(say)
        for v in value.values():
            walk(v, out)
    elif isinstance(value, list):
        for v in value:
            walk(v, out)

texts = set()
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.json")):
    try:
        walk(json.loads(path.read_text(encoding="utf-8")), texts)
    except (OSError, ValueError) as e:
        print(f"speech_texts: skipping {path}: {e}", file=sys.stderr)
for t in sorted(texts):
    print(t)
