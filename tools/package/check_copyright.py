#!/usr/bin/env python3
"""Checks that debian/copyright credits the emoji's licence for exactly the
pictures made with emoji (tools/art/emoji_use.py lists them), and that every
path its Files: fields name exists.

    python3 tools/package/check_copyright.py          exit 1 listing each difference
    python3 tools/package/check_copyright.py --write  rewrites the emoji paragraph's Files: list

The ctest "PackageCopyright" runs the check.
"""
import fnmatch
import glob
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COPYRIGHT = os.path.join(ROOT, "debian", "copyright")
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))


def paragraphs(text):
    """The copyright file's paragraphs as (start offset, end offset, {field: value})."""
    out = []
    for m in re.finditer(r"(?:^(?!\n).*\n?)+", text, re.M):
        fields, key = {}, None
        for line in m.group(0).rstrip("\n").split("\n"):
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line.strip()
            else:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        out.append((m.start(), m.end(), fields))
    return out


def emoji_paragraph(paras):
    for start, end, fields in paras:
        if fields.get("License", "").split("\n")[0] == "CC-BY-4.0" and "Files" in fields:
            return start, end, fields
    return None


def tracked_files():
    run = subprocess.run(["git", "-C", ROOT, "ls-files"], capture_output=True, text=True)
    if run.returncode == 0 and run.stdout:
        return run.stdout.split("\n")
    return [os.path.relpath(p, ROOT) for p in glob.glob(os.path.join(ROOT, "**", "*"), recursive=True)]


def main(argv):
    import emoji_use
    emoji, _own = emoji_use.emoji_based()
    with open(COPYRIGHT, encoding="utf-8") as f:
        text = f.read()
    paras = paragraphs(text)
    found = emoji_paragraph(paras)
    if found is None:
        print("debian/copyright: no Files: paragraph with License: CC-BY-4.0 for the emoji-based pictures")
        return 1
    start, end, fields = found
    if argv == ["--write"]:
        body = text[start:end]
        listed = "Files: " + "\n       ".join(emoji) + "\n"
        body = re.sub(r"^Files:.*?\n(?=\S)", lambda _: listed, body, count=1, flags=re.S | re.M)
        with open(COPYRIGHT, "w", encoding="utf-8") as f:
            f.write(text[:start] + body + text[end:])
        print(f"debian/copyright: {len(emoji)} emoji-based pictures")
        return 0
    problems = []
    listed = fields["Files"].split()
    for path in sorted(set(emoji) - set(listed)):
        problems.append(f"debian/copyright: {path} is made with emoji but not in the CC-BY-4.0 paragraph")
    for path in sorted(set(listed) - set(emoji)):
        problems.append(f"debian/copyright: {path} is in the CC-BY-4.0 paragraph but has no emoji in it")
    files = tracked_files()
    for _s, _e, para in paras:
        for pattern in para.get("Files", "").split():
            if not any(fnmatch.fnmatchcase(f, pattern) for f in files):
                problems.append(f"debian/copyright: Files: {pattern} matches no file of the repository")
    for p in problems:
        print(p)
    if problems:
        print("(python3 tools/package/check_copyright.py --write rewrites the emoji list)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
