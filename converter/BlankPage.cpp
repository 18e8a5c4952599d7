#include "BlankPage.h"

#include "converter/RenderErrors.h"

#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>

namespace {

// A huge page (a poster, a plan) is rendered at a lower resolution, so its test stays small.
constexpr double MaximumPixels = 4e6;

} // namespace

bool HoldsNoText(std::span<const unsigned short> text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned short c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\r' || c == '\f';
    });
}

bool RendersBlank(const poppler::page &page)
{
    const poppler::rectf box = page.page_rect(poppler::media_box);
    const double squareInches = (box.width() / 72.0) * (box.height() / 72.0);
    if (!(squareInches > 0))
        return false;
    const double dpi = std::min(BlankTestDpi, std::sqrt(MaximumPixels / squareInches));

    // A damaged image draws nothing: such a page is not called blank.
    const RenderErrors errors;
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    const poppler::image image = renderer.render_page(&page, dpi, dpi);
    if (!image.is_valid() || image.width() <= 0 || image.height() <= 0)
        return false;
    if (errors.any())
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(image.const_data());
    for (int y = 0; y < image.height(); ++y) {
        const unsigned char *line = bytes + std::ptrdiff_t(y) * image.bytes_per_row();
        if (std::any_of(line, line + image.width(), [](unsigned char grey) { return grey < BlankTestDarkest; }))
            return false;
    }
    return true;
}
