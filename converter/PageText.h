#pragma once

#include <span>
#include <string>

// Appends the text of one page the way the converter writes it: UTF-8 without a byte-order
// mark, every line ended by CR LF, the ligatures U+FB00..U+FB06 spelled out as their letters
// and a form feed at the end (unless the text already ends in one). `text` is UTF-16, as
// poppler hands it out; a lone surrogate becomes U+FFFD.
void AppendPageText(std::string &out, std::span<const unsigned short> text);

// True when a page's text (UTF-16) holds nothing but white space: space, tab, line feed,
// vertical tab, carriage return and form feed, as the counting program's scanner tells a page
// without text.
bool HoldsNoText(std::span<const unsigned short> text);
