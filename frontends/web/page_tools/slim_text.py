#!/usr/bin/env python3
"""Writes the page's text files without what only their readers need: the lines that are only
comments (but for the browser's own, which start "//#") and the empty lines of scripts, the
comments of the page's HTML and style, and the indentation (no script of the page has a text
that runs over lines). Several scripts are written one after another into one.
    slim_text.py OUT IN...      (OUT may be one of the IN files)"""
import os
import re
import sys


def slim(text, html):
    if html:
        text = re.sub(r'<!--.*?-->', '', text, flags=re.S)
        text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
        lines = [line.strip() for line in text.split('\n')]
        return [line for line in lines if line]
    lines = [line.strip() for line in text.split('\n')]
    return [line for line in lines if line and (line.startswith('//#') or not line.startswith('//'))]


def once(lines):
    """The lines, with "'use strict';" only where it counts: its first place, at the start (after
    the browser's comments)."""
    strict = "'use strict';"
    first = lines.index(strict) if strict in lines else len(lines)
    return lines[:first + 1] + [line for line in lines[first + 1:] if line != strict]


def main(target, *sources):
    kept = []
    for source in sources:
        with open(source, encoding='utf-8') as file:
            kept += slim(file.read(), source.endswith('.html'))
    with open(target + '.new', 'w', encoding='utf-8') as file:
        file.write('\n'.join(once(kept)) + '\n')
    os.replace(target + '.new', target)


if __name__ == '__main__':
    main(*sys.argv[1:])
