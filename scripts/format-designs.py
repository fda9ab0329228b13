#!/usr/bin/env python3
"""Writes the screen designs in their one style, so that every design reads alike and a line
count means the same everywhere.

    scripts/format-designs.py [FILE_OR_FOLDER ...]          rewrite the files in the style
    scripts/format-designs.py --check [FILE_OR_FOLDER ...]  list the files not in it (exit 1)

Folders stand for their *.json files and those of their templates/ folder; with no argument
the project's designs/ is meant. The style, which depends on the JSON alone (not on how the
file was written):
  - two spaces of indent, keys in the order written, texts as UTF-8;
  - a value goes on one line, `{"name": "a", "size": [1, 2]}`, when that line, with its
    indent, its key and the comma after it, fits in 120 characters;
  - otherwise an object's members fill lines in their order (the first on the line of the
    opening brace, the rest indented), a member too long for a line of its own is broken
    the same way, and the last member closes the object (`]},`); a list puts each item on
    a line of its own, unless it holds only numbers, texts, true/false and null: those
    fill lines up to the width.
A file that is not JSON, or has an object with a key twice, is refused with its name.
"""
import json
import pathlib
import sys

WIDTH = 120
INDENT = "  "


class DesignError(Exception):
    pass


def _no_duplicates(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise DesignError(f'the key "{key}" is given twice in one object')
        seen[key] = value
    return seen


def parse(text):
    try:
        return json.loads(text, object_pairs_hook=_no_duplicates)
    except json.JSONDecodeError as e:
        raise DesignError(f"not valid JSON: {e}") from None


def _flat(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _scalar(value):
    return not isinstance(value, (dict, list))


def _lines(value, indent, head, tail):
    """The lines of `value` at `indent`, after `head` (a key and colon) and before `tail`."""
    flat = indent + head + _flat(value) + tail
    if _scalar(value) or len(flat) <= WIDTH or not value:
        return [flat]
    inner = indent + INDENT
    if isinstance(value, dict):
        return _object_lines(list(value.items()), indent, inner, head, tail)
    out = [indent + head + "["]
    if all(_scalar(v) for v in value):
        line = ""
        for i, v in enumerate(value):
            word = _flat(v) + ("," if i + 1 < len(value) else "")
            if line and len(inner) + len(line) + 1 + len(word) > WIDTH:
                out.append(inner + line)
                line = word
            else:
                line = word if not line else line + " " + word
        out.append(inner + line)
    else:
        for i, v in enumerate(value):
            out += _lines(v, inner, "", "," if i + 1 < len(value) else "")
    return out + [indent + "]" + tail]


def _object_lines(items, indent, inner, head, tail):
    """An object too long for one line: its members fill lines in order, one that does not
    fit on a line of its own is broken over lines, and the last closes the object."""
    out, line = [], indent + head + "{"
    fresh = True  # nothing on `line` yet but the opening brace
    for i, (k, v) in enumerate(items):
        key = _flat(k) + ": "
        end = "," if i + 1 < len(items) else "}" + tail
        member = key + _flat(v) + end
        if line is not None and len(line) + (0 if fresh else 1) + len(member) <= WIDTH:
            line += member if fresh else " " + member
            fresh = False
        elif len(inner) + len(member) <= WIDTH:
            if line is not None:
                out.append(line)
            line, fresh = inner + member, False
        else:
            broken = _lines(v, inner, key, end)
            if fresh:
                # The opening brace takes the first line of a member broken right after it.
                broken[0] = line + broken[0].lstrip()
            elif line is not None:
                out.append(line)
            out += broken
            line, fresh = None, False
    if line is not None:
        out.append(line)
    return out


def format_text(text):
    """The file's text in the style (raises DesignError for a file that cannot be read as a design)."""
    return "\n".join(_lines(parse(text), "", "", "")) + "\n"


def design_files(args):
    roots = [pathlib.Path(a) for a in args] or [pathlib.Path(__file__).resolve().parent.parent / "designs"]
    files = []
    for root in roots:
        if root.is_dir():
            files += sorted(root.glob("*.json")) + sorted((root / "templates").glob("*.json"))
        else:
            files.append(root)
    return files


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    unformatted, broken = [], []
    for path in design_files(args):
        try:
            text = path.read_text(encoding="utf-8")
            formatted = format_text(text)
            # The style keeps the content and is stable: formatting its own output changes nothing.
            try:
                same = parse(formatted) == parse(text) and format_text(formatted) == formatted
            except DesignError as e:
                raise DesignError(f"the formatter wrote what it cannot read back ({e})") from None
            if not same:
                raise DesignError("the formatter changed the content or is not stable on this file")
        except (OSError, UnicodeDecodeError, DesignError) as e:
            broken.append(f"{path}: {e}")
            continue
        if formatted == text:
            continue
        if check:
            unformatted.append(str(path))
        else:
            path.write_text(formatted, encoding="utf-8")
    for line in broken:
        print(f"format-designs: {line}", file=sys.stderr)
    for name in unformatted:
        print(f"format-designs: {name} is not in the designs' style (run scripts/format-designs.py)", file=sys.stderr)
    return 1 if broken or unformatted else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
