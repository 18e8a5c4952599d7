#!/usr/bin/env python3
"""Counts the words of PDF files with PyMuPDF on one processor, the way tallivorn-count's
default word is made: every page's text (page.get_text()) split on white space, each token's
word its ASCII letters lower-cased, a token without letters no word. Prints the total and
the table, Words<TAB>Count, most frequent first. A baseline for bench/run-mupdf-engine.sh.

    python3 bench/pymupdf_count.py FILE.pdf...
"""
import collections
import string
import sys

import fitz  # PyMuPDF (Debian: python3-fitz)

# Every byte that is not an ASCII letter, to delete from a token's ASCII bytes.
NOT_LETTERS = bytes(b for b in range(256) if chr(b) not in string.ascii_letters)


def main(paths):
    counts = collections.Counter()
    for path in paths:
        with fitz.open(path) as document:
            for page in document:
                for token in page.get_text().split():
                    word = token.encode("ascii", "ignore").translate(None, NOT_LETTERS)
                    if word:
                        counts[word.lower()] += 1
    out = sys.stdout
    out.write(f"Word count\t{sum(counts.values())}\n\nWords\tCount\n")
    for word, count in counts.most_common():
        out.write(f"{word.decode('ascii')}\t{count}\n")


if __name__ == "__main__":
    main(sys.argv[1:])
