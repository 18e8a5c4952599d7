/*
 * Turns a page's UTF-16 text into the converter's UTF-8 output, and tells a page that holds only
 * white space. AppendPageText walks the code units once: it expands line feeds to CR LF, spells
 * ligatures as letters and joins surrogate pairs, passing everything past ASCII to AppendUtf8.
 */
#include "PageText.h"

#include <algorithm>

namespace {

// Letters of the ligatures U+FB00..U+FB06: ff, fi, fl, ffi, ffl, long s + t, st.
constexpr const char *kLigatureLetters[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};

// Only called with code points from U+0080 up, so there is no one-byte branch. For example, U+00E9
// gives C3 A9.
void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
    }
    out += char(0x80 | (c & 0x3F));
}

} // namespace

void AppendPageText(std::string &out, std::span<const unsigned short> text)
{
    // Room for mostly ASCII text plus some CR bytes and the final form feed; the string still
    // grows if more is needed.
    out.reserve(out.size() + text.size() + text.size() / 16 + 2);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = text[i];
        if (c < 0x80) {
            if (c == '\n')
                out += '\r';
            out += char(c);
        } else if (c >= 0xFB00 && c <= 0xFB06) {
            out += kLigatureLetters[c - 0xFB00];
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // A high surrogate followed by a low one: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600, and the ++i skips the low half.
            AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    // Empty text still yields a lone form feed, so every page ends the same way.
    if (n == 0 || text[n - 1] != '\f')
        out += '\f';
}

bool HoldsNoText(std::span<const unsigned short> text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned short c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\r' || c == '\f';
    });
}
