#!/usr/bin/python3
"""Measures how clearly the voice pack speaks: an independent recognizer trained on human
speech (pocketsphinx's US English model) listens to every speech clip of the pack, and the
word error rate of what it hears against the texts is printed (lower is clearer).

    tools/voice_pack/word_error_rate.py [PACK_DIR] [--show N] [--jobs N]

PACK_DIR defaults to build/play/voice (./marvindo makes it). Needs Debian's pocketsphinx,
pocketsphinx-en-us, python3-pocketsphinx and sox (scripts/deps.sh voices installs them).
Slow-ish (a minute or so on two cores); not part of the test suite.
"""
import argparse, concurrent.futures, json, os, re, subprocess, sys

MODEL = "/usr/share/pocketsphinx/model/en-us"


def words(text):
    """The words of a text as the recognizer writes them: lower case, no punctuation,
    hyphenated numbers split ("thirty-two" is two words)."""
    text = text.lower().replace("-", " ").replace("é", "e")
    return [w.strip("'") for w in re.sub(r"[^a-z' ]+", " ", text).split() if w.strip("'")]


def edit_distance(a, b):
    row = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        previous, row[0] = row[:], i
        for j, y in enumerate(b, 1):
            row[j] = min(previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (x != y))
    return row[len(b)]


_decoder = None


def recognize(path):
    global _decoder
    if _decoder is None:
        from pocketsphinx import Decoder
        config = Decoder.default_config()
        config.set_string("-hmm", f"{MODEL}/en-us")
        config.set_string("-lm", f"{MODEL}/en-us.lm.bin")
        config.set_string("-dict", f"{MODEL}/cmudict-en-us.dict")
        config.set_string("-logfn", os.devnull)
        _decoder = Decoder(config)
    # The recognizer takes 16 kHz 16-bit mono.
    raw = subprocess.run(["sox", path, "-r", "16000", "-c", "1", "-b", "16", "-e", "signed", "-t", "raw", "-"],
                         capture_output=True, check=True).stdout
    _decoder.start_utt()
    _decoder.process_raw(raw, False, True)
    _decoder.end_utt()
    hyp = _decoder.hyp()
    return hyp.hypstr if hyp else ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("pack", nargs="?", default=os.path.join(os.path.dirname(__file__), "../../build/play/voice"))
    parser.add_argument("--show", type=int, default=10, help="list the N texts heard worst")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()
    missing = [p for p, ok in (("pocketsphinx-en-us", os.path.isdir(MODEL)), ("sox", _has("sox"))) if not ok]
    try:
        import pocketsphinx  # noqa: F401
    except ImportError:
        missing.append("python3-pocketsphinx (run with Debian's /usr/bin/python3)")
    if missing:
        sys.exit("word_error_rate: missing " + ", ".join(missing) + " (scripts/deps.sh voices installs them)")
    with open(os.path.join(args.pack, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    clips = sorted(manifest["speech"].items())
    paths = [os.path.join(args.pack, name) for _, name in clips]
    with concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
        heard = list(pool.map(recognize, paths, chunksize=8))
    errors = total = 0
    worst = []
    for (text, _), hyp in zip(clips, heard):
        ref = words(text)
        e = edit_distance(ref, words(hyp))
        errors += e
        total += len(ref)
        worst.append((e / max(1, len(ref)), text, hyp))
    worst.sort(reverse=True)
    for rate, text, hyp in worst[:args.show]:
        print(f"  {100 * rate:5.0f}%  {text!r} heard as {hyp!r}")
    print(f"voice {manifest['voice']}: word error rate {100 * errors / max(1, total):.1f}% "
          f"({errors} errors in {total} words, {len(clips)} texts)")


def _has(program):
    return any(os.access(os.path.join(d, program), os.X_OK) for d in os.environ.get("PATH", "").split(os.pathsep))


if __name__ == "__main__":
    main()
