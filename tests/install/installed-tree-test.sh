#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a user would: the desktop files
# validate, the programs find their helpers and data, and tallivorn-count counts a sample.
# Usage: installed-tree-test.sh BUILD-DIR PROBE-PROGRAM
set -euo pipefail
build=$1 probe=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/tallivorn bin/tallivorn-count libexec/tallivorn/pdftotext libexec/tallivorn/tallivorn-calc \
         share/applications/example.orvandel.Tallivorn.desktop \
         share/metainfo/example.orvandel.Tallivorn.metainfo.xml \
         share/icons/hicolor/scalable/apps/example.orvandel.Tallivorn.svg \
         share/icons/hicolor/48x48/apps/example.orvandel.Tallivorn.png \
         share/icons/hicolor/256x256/apps/example.orvandel.Tallivorn.png \
         share/man/man1/tallivorn-count.1 share/bash-completion/completions/tallivorn-count \
         share/doc/tallivorn/partial-format.md share/doc/tallivorn/copyright \
         share/tallivorn/Splash share/tallivorn/Video share/tallivorn/stopwords/en.txt; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ ! -e "$prefix/bin/pdftotext" ] || fail "the converter must not land on the PATH"
desktop-file-validate "$prefix/share/applications/example.orvandel.Tallivorn.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/example.orvandel.Tallivorn.metainfo.xml" > /dev/null \
  || appstreamcli validate --no-net "$prefix/share/metainfo/example.orvandel.Tallivorn.metainfo.xml"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$prefix/share/metainfo/example.orvandel.Tallivorn.metainfo.xml" \
  || fail "the metainfo does not give the program's licence as GPL-3.0-or-later"

# The copyright file in Debian's machine-readable format: fields and their continuation lines in
# paragraphs, all files under the programs' licence, and a stand-alone License paragraph for
# each library, naming it.
copyright=$prefix/share/doc/tallivorn/copyright
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
  || fail "the copyright file does not start with its format line"
bad=$(grep -nvE '^$|^[A-Z][A-Za-z-]*:( .*)?$|^ [^ ]|^ \.$' "$copyright" | head -n 1) || true
[ -z "$bad" ] || fail "the copyright file's line $bad is no field, continuation or paragraph break"
paragraph() { awk -v RS= -v first="$1" 'index($0 "\n", first "\n") == 1' "$copyright"; }
grep -qx 'License: GPL-3.0-or-later' <<< "$(paragraph 'Files: *')" || fail "the copyright file's files are not GPL-3.0-or-later"
while read -r licence library; do
  found=$(paragraph "License: $licence")
  [ -n "$found" ] || fail "the copyright file has no License paragraph for $licence"
  grep -qF "$library" <<< "$found" || fail "the copyright file's $licence paragraph does not name $library"
done <<'LICENCES'
GPL-3.0-or-later /usr/share/common-licenses/GPL-3
GPL-2.0-or-later poppler
LGPL-3.0-only Qt 6
Unicode-DFS-2016 ICU
Apache-2.0 Tesseract
BSD-2-Clause libxlsxwriter
Zlib zlib
MPL-2.0 LibreOffice UNO runtime
AGPL-3.0-or-later MuPDF
Artistic Lingua::StopWords
GPL-1+ Lingua::StopWords
LICENCES
for text in $(grep -oE '/usr/share/common-licenses/[A-Za-z0-9.-]+' "$copyright" | sort -u); do
  [ -e "$text" ] || fail "the copyright file points to $text, which this system does not have"
done

# The programs look for their parts relative to themselves, wherever the tree lies.
cp "$probe" "$prefix/bin/probe"
mapfile -t found < <(env -u TALLIVORN_CONVERTER -u TALLIVORN_DATA_DIR "$prefix/bin/probe")
[ "${found[0]}" = "$prefix/libexec/tallivorn/pdftotext" ] || fail "converter found at ${found[0]}"
[ "${found[1]}" = "$prefix/share/tallivorn/Samples" ] || fail "samples found at ${found[1]}"
[ "$(ls "${found[1]}"/*.pdf | wc -l)" -ge 3 ] || fail "fewer than three sample PDFs"

out=$(env -u TALLIVORN_CONVERTER "$prefix/bin/tallivorn-count" --tsv "$prefix/share/tallivorn/Samples/Short Letter.pdf")
grep -q $'^margit\t1' <<< "$out" || fail "the sample letter was not counted: $out"
# Bash completion: the candidates for the last of the words given.
completion=$prefix/share/bash-completion/completions/tallivorn-count
complete_words() {
  bash --norc -c 'source "$0" && COMP_WORDS=("$@") && COMP_CWORD=$(($# - 1)) && { _tallivorn_count; true; } &&
                  printf "%s\n" "${COMPREPLY[@]}"' "$completion" "$@"
}
listed=$("$prefix/bin/tallivorn-count" --help | grep -oE '^  (-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+' | sort)
offered=$(complete_words tallivorn-count -- | sort)
[ "$listed" = "$offered" ] || fail "completion offers $(echo $offered) but --help lists $(echo $listed)"
[ "$(complete_words tallivorn-count --text --sh)" = --shard ] || fail "--sh does not complete to --shard"
grep -qx 1/ <<< "$(complete_words tallivorn-count --shard '')" || fail "no K/ after --shard"
grep -qx 3/8 <<< "$(complete_words tallivorn-count --shard 3/)" || fail "no 3/8 after --shard 3/"
for option in --files-from --partial --merge; do
  grep -qx "$prefix/share/tallivorn/Samples" <<< "$(complete_words tallivorn-count "$option" "$prefix/share/tallivorn/Sam")" \
    || fail "no file names after $option"
done
grep -qx -- - <<< "$(complete_words tallivorn-count --files-from '')" || fail "no - (standard input) after --files-from"
[ -z "$(complete_words tallivorn-count --password '')" ] || fail "a password is no file name"
grep -qx "$prefix/share/tallivorn/Samples" <<< "$(complete_words tallivorn-count --stop-list "$prefix/share/tallivorn/Sam")" \
  || fail "no file names after --stop-list"
[ "$(complete_words tallivorn-count --stop-words e | tr '\n' ' ')" = "en es " ] || fail "no languages after --stop-words"

# The built-in stop lists, installed beside the other data and found from there.
[ "$(ls "$prefix/share/tallivorn/stopwords" | wc -l)" -ge 15 ] || fail "fewer than 15 built-in stop lists"
out=$(env -u TALLIVORN_CONVERTER -u TALLIVORN_DATA_DIR "$prefix/bin/tallivorn-count" --tsv --stop-words en \
      "$prefix/share/tallivorn/Samples/Short Letter.pdf" 2> /dev/null)
grep -q $'^margit\t1' <<< "$out" || fail "the sample letter was not counted with --stop-words en: $out"
! grep -q $'^the\t' <<< "$out" || fail "--stop-words en left \"the\" in the table"
echo "1 passed, 0 failed"
