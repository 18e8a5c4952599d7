/*
 * Routes poppler's messages to the object's flag while it lives, then to a callback that drops
 * them.
 */
#include "RenderErrors.h"

#include <poppler-global.h>

#include <string>

namespace {

void NoteMessage(const std::string &, void *closure)
{
    *static_cast<bool *>(closure) = true;
}

void IgnoreMessage(const std::string &, void *) {}

} // namespace

RenderErrors::RenderErrors()
{
    poppler::set_debug_error_function(NoteMessage, &m_any);
}

RenderErrors::~RenderErrors()
{
    poppler::set_debug_error_function(IgnoreMessage, nullptr);
}
