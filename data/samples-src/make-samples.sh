#!/usr/bin/env bash
# Makes the sample PDFs in data/Samples from the texts beside this script, with LibreOffice.
# A text's first lines may set "#title", "#columns N" (the page's text columns) and "#page
# A4|A5"; "#heading" starts a heading; every other line is a paragraph.
# Usage: data/samples-src/make-samples.sh   (needs soffice; run again after editing a text)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../Samples"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

escape() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g'; }

fodt() {
  local text=$1 columns=1 width=21cm height=29.7cm
  grep -q '^#columns 2' "$text" && columns=2
  if grep -q '^#page A5' "$text"; then width=14.8cm; height=21cm; fi
  cat <<XML
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
  <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="Body" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0.25cm" fo:text-align="justify"/>
   <style:text-properties style:font-name="Liberation Serif" fo:font-size="10.5pt"/>
  </style:style>
  <style:style style:name="Heading" style:family="paragraph">
   <style:paragraph-properties fo:margin-top="0.35cm" fo:margin-bottom="0.15cm" fo:keep-with-next="always"/>
   <style:text-properties style:font-name="Liberation Sans" fo:font-size="12pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="Title" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0.5cm"/>
   <style:text-properties style:font-name="Liberation Sans" fo:font-size="18pt" fo:font-weight="bold"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="Page">
   <style:page-layout-properties fo:page-width="$width" fo:page-height="$height"
     fo:margin-top="1.8cm" fo:margin-bottom="1.8cm" fo:margin-left="1.8cm" fo:margin-right="1.8cm">
    <style:columns fo:column-count="$columns" fo:column-gap="0.8cm"/>
   </style:page-layout-properties>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Standard" style:page-layout-name="Page"/></office:master-styles>
 <office:body><office:text>
XML
  while IFS= read -r line; do
    case "$line" in
      '#title '*) printf '  <text:p text:style-name="Title">%s</text:p>\n' "$(printf '%s' "${line#\#title }" | escape)" ;;
      '#heading '*) printf '  <text:p text:style-name="Heading">%s</text:p>\n' "$(printf '%s' "${line#\#heading }" | escape)" ;;
      '#'*|'') ;;
      *) printf '  <text:p text:style-name="Body">%s</text:p>\n' "$(printf '%s' "$line" | escape)" ;;
    esac
  done < "$text"
  printf ' </office:text></office:body>\n</office:document>\n'
}

mkdir -p "$out"
for text in "$here"/*.txt; do
  name=$(basename "$text" .txt)
  fodt "$text" > "$work/$name.fodt"
  soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf \
    --outdir "$work" "$work/$name.fodt" > /dev/null
  cp "$work/$name.pdf" "$out/$name.pdf"
  echo "$out/$name.pdf"
done
