#!/usr/bin/env python3
"""The designs' formatter (scripts/format-designs.py): its style, and what --check reports."""
import importlib.util
import io
import json
import pathlib
import tempfile
import unittest
from contextlib import redirect_stderr

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "format-designs.py"
spec = importlib.util.spec_from_file_location("format_designs", SCRIPT)
fmt = importlib.util.module_from_spec(spec)
spec.loader.exec_module(fmt)

LONG_LABEL = {"text": "Adivinhe · Guess the word, a text long enough to need a line", "size": 46, "bold": True}
DESIGN = {
    "screen": "s",
    "components": ["s"],
    "root": {"use": "checkpoint_screen", "children": [
        {"name": "sons", "children": [{"name": "som1", "sound": {"say": "Flavoured."}}]},
        {"name": "titulo", "pos": [-40, 30], "size": [860, 80], "color": "#e4d7f5", "label": LONG_LABEL},
    ]},
}
EXPECTED = """\
{"screen": "s", "components": ["s"],
  "root": {"use": "checkpoint_screen",
    "children": [
      {"name": "sons", "children": [{"name": "som1", "sound": {"say": "Flavoured."}}]},
      {"name": "titulo", "pos": [-40, 30], "size": [860, 80], "color": "#e4d7f5",
        "label": {"text": "Adivinhe · Guess the word, a text long enough to need a line", "size": 46, "bold": true}}
    ]}}
"""


class Style(unittest.TestCase):
    def test_short_values_stay_on_a_line_and_long_ones_fill_lines_in_order(self):
        self.assertEqual(fmt.format_text(json.dumps(DESIGN)), EXPECTED)

    def test_the_style_depends_on_the_content_alone(self):
        one_key_a_line = json.dumps(DESIGN, indent=1, ensure_ascii=True)
        self.assertEqual(fmt.format_text(one_key_a_line), EXPECTED)
        self.assertEqual(fmt.format_text(EXPECTED), EXPECTED)

    def test_a_long_list_of_words_fills_lines_up_to_the_width(self):
        words = {"values": {"words": ["word%02d" % i for i in range(40)]}}
        lines = fmt.format_text(json.dumps(words)).splitlines()
        self.assertEqual(lines[0], '{"values": {"words": [')
        self.assertTrue(all(len(line) <= fmt.WIDTH for line in lines))
        self.assertEqual(len(lines), 6, lines)
        self.assertEqual(json.loads("\n".join(lines)), words)

    def test_numbers_keep_their_form(self):
        self.assertEqual(fmt.format_text('{"pos": [-384.0, 1e2, 7]}'), '{"pos": [-384.0, 100.0, 7]}\n')

    def test_a_key_given_twice_or_text_that_is_not_json_is_refused(self):
        with self.assertRaisesRegex(fmt.DesignError, 'the key "name" is given twice'):
            fmt.format_text('{"name": "a", "size": 3, "name": "b"}')
        with self.assertRaisesRegex(fmt.DesignError, "not valid JSON"):
            fmt.format_text('{"name": ')


class Check(unittest.TestCase):
    def run_main(self, args):
        err = io.StringIO()
        with redirect_stderr(err):
            code = fmt.main(args)
        return code, err.getvalue()

    def test_check_names_the_files_out_of_style_and_changes_none(self):
        with tempfile.TemporaryDirectory() as d:
            folder = pathlib.Path(d)
            (folder / "templates").mkdir()
            (folder / "good.json").write_text(EXPECTED, encoding="utf-8")
            loose = json.dumps(DESIGN, indent=4)
            (folder / "templates" / "loose.json").write_text(loose, encoding="utf-8")
            (folder / "broken.json").write_text('{"a": 1, "a": 2}', encoding="utf-8")
            code, err = self.run_main(["--check", d])
            self.assertEqual(code, 1)
            self.assertIn("loose.json is not in the designs' style", err)
            self.assertIn('broken.json: the key "a" is given twice', err)
            self.assertNotIn("good.json", err)
            self.assertEqual((folder / "templates" / "loose.json").read_text(encoding="utf-8"), loose)

            (folder / "broken.json").unlink()
            self.assertEqual(self.run_main([d])[0], 0)
            self.assertEqual((folder / "templates" / "loose.json").read_text(encoding="utf-8"), EXPECTED)
            self.assertEqual(self.run_main(["--check", d]), (0, ""))


if __name__ == "__main__":
    unittest.main()
