#pragma once

// Notes whether poppler reports a problem while a page is rendered: a damaged image draws
// nothing, and the page would look blank or empty without it. Only one exists at a time; while
// it lives, poppler's messages are noted instead of printed, and ignored again after it.
class RenderErrors
{
public:
    RenderErrors();
    ~RenderErrors();
    RenderErrors(const RenderErrors &) = delete;
    RenderErrors &operator=(const RenderErrors &) = delete;

    bool any() const { return m_any; }

private:
    bool m_any = false;
};
