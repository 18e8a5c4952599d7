// Linked into every program of the sanitizer build. GCC's UndefinedBehaviorSanitizer writes
// its reports to stderr only, and stderr is not always where anybody looks: the converter's
// is dropped, a test keeps tallivorn-count's to compare. The runtime calls this hook after
// each report; it writes the report once more, with its stack, through AddressSanitizer,
// whose log_path the test environment points at the folder the test runner checks.
#include <sanitizer/common_interface_defs.h>

#include <cstdio>

extern "C" {

void __ubsan_get_current_report_data(const char **kind, const char **message, const char **file, unsigned *line,
                                     unsigned *column, char **address);

void __ubsan_on_report()
{
    const char *kind = "";
    const char *message = "";
    const char *file = "";
    unsigned line = 0;
    unsigned column = 0;
    char *address = nullptr;
    __ubsan_get_current_report_data(&kind, &message, &file, &line, &column, &address);
    char summary[2048];
    std::snprintf(summary, sizeof summary, "UndefinedBehaviorSanitizer: %s at %s:%u:%u: %s", kind,
                  file ? file : "<unknown>", line, column, message);
    __sanitizer_report_error_summary(summary);
    __sanitizer_print_stack_trace();
}

} // extern "C"
