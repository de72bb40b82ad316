#!/usr/bin/env python3
"""Finds the string and character literals of the game's scripts.

    CheckScriptLiterals.py SCRIPTS_FOLDER
        Every text the game's scripts use comes from the table of names
        (GameNames.cs): a literal in any other .cs file of the folder is
        reported with its file and line, and the exit status is 1.
    CheckScriptLiterals.py --self-test
        Checks the scanner itself on small sources: literals of every form
        are found, quotes inside comments and literals are not mistaken.
"""
import os
import sys

TABLE = "GameNames.cs"


def find_literals(text):
    """(line, literal) for every string or character literal of C# source
    text; comments are skipped."""
    found = []
    i = 0
    line = 1
    n = len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c in "@$" and i + 1 < n and (text[i + 1] == '"' or (text[i + 1] in "@$" and i + 2 < n and text[i + 2] == '"')):
            start = i
            verbatim = "@" in text[i:i + 2]
            i = text.index('"', i) + 1
            i = skip_string(text, i, verbatim)
            found.append((line, text[start:i]))
            line += text.count("\n", start, i)
        elif c == '"':
            start = i
            i = skip_string(text, i + 1, False)
            found.append((line, text[start:i]))
        elif c == "'":
            start = i
            i += 1
            while i < n and text[i] != "'":
                i += 2 if text[i] == "\\" else 1
            i += 1
            found.append((line, text[start:i]))
        else:
            i += 1
    return found


def skip_string(text, i, verbatim):
    """The index after the string whose text starts at i."""
    n = len(text)
    while i < n:
        if verbatim:
            if text[i] == '"':
                if text.startswith('""', i):
                    i += 2
                    continue
                return i + 1
            i += 1
        else:
            if text[i] == "\\":
                i += 2
                continue
            if text[i] == '"':
                return i + 1
            i += 1
    return n


def check_folder(folder):
    failures = 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".cs") or name == TABLE:
            continue
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as source:
            for line, literal in find_literals(source.read()):
                print("%s:%d: the literal %s belongs in %s" % (path, line, literal, TABLE))
                failures += 1
    if failures:
        print("%d literal(s) outside %s" % (failures, TABLE))
        return 1
    print("no literal outside %s" % TABLE)
    return 0


def self_test():
    cases = [
        # (source, the literals expected, in order)
        ('a = "text";', ['"text"']),
        ('a = @"C:\\path";', ['@"C:\\path"']),
        ('a = @"say ""hi""";', ['@"say ""hi"""']),
        ('a = $"{b} c";', ['$"{b} c"']),
        ("c = 'x'; d = '\\'';", ["'x'", "'\\''"]),
        ('a = "esc\\"aped";', ['"esc\\"aped"']),
        ('// a "quoted" comment\nb = 1;', []),
        ('/* a "block"\n comment */ b = "x";', ['"x"']),
        ('b = 1.5f; // it\'s fine', []),
        ('b = "//not a comment";', ['"//not a comment"']),
    ]
    failed = 0
    for source, expected in cases:
        got = [literal for _, literal in find_literals(source)]
        if got != expected:
            print("FAIL: %r gave %r, expected %r" % (source, got, expected))
            failed = 1
    lines = [line for line, _ in find_literals('a;\n/* two\nlines */\nb = "x";\n')]
    if lines != [4]:
        print("FAIL: the literal's line is %r, expected [4]" % lines)
        failed = 1
    print("FAIL" if failed else "PASS")
    return failed


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        sys.exit(self_test())
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(check_folder(sys.argv[1]))
