// sanitizer_fault KIND: commits one fault a sanitizer reports, for the test that checks that
// such a report fails a test even from a process whose stderr nobody reads.
//   undefined  a signed integer overflow (UndefinedBehaviorSanitizer)
//   heap       a read past the end of a heap block (AddressSanitizer)
//   leak       a block never freed (LeakSanitizer, at exit)
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Its frame is gone when the leak check looks, so no copy of the address is left to find.
__attribute__((noinline)) void Leak()
{
    void *volatile block = std::malloc(4096);
    block = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    // Through volatile, so that the compiler cannot see the fault coming.
    volatile int big = 2147483647;
    volatile int index = 4;
    if (std::strcmp(argv[1], "undefined") == 0) {
        std::printf("%d\n", big + index);
    } else if (std::strcmp(argv[1], "heap") == 0) {
        int *block = static_cast<int *>(std::malloc(4 * sizeof(int)));
        std::printf("%d\n", block[index]);
        std::free(block);
    } else if (std::strcmp(argv[1], "leak") == 0) {
        Leak();
    } else {
        return 2;
    }
    return 0;
}
