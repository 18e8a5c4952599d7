# The fuzz build: every library a harness links is compiled with libFuzzer's coverage
# instrumentation and with AddressSanitizer and UndefinedBehaviorSanitizer, so an overflow or
# undefined behaviour stops the fuzzer on the input that caused it.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz build needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

find_package(Qt6 6.4 COMPONENTS Core)
include(GNUInstallDirs)
find_package(ZLIB)
tallivorn_require(ZLIB_FOUND zlib1g-dev)
tallivorn_require(Qt6_FOUND "Qt 6 (qt6-base-dev)")
# counting's words in every language.
find_package(PkgConfig)
tallivorn_require(PKG_CONFIG_FOUND pkg-config)
pkg_check_modules(ICU IMPORTED_TARGET icu-uc icu-i18n)
tallivorn_require(ICU_FOUND libicu-dev)

add_compile_options(-Wall -Wextra -fno-omit-frame-pointer
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
add_link_options(-fsanitize=address,undefined)

add_subdirectory(converter)
add_subdirectory(analysis)
add_subdirectory(cluster)
add_subdirectory(spreadsheet)
add_subdirectory(app)
add_subdirectory(tests/support)
add_subdirectory(tests/fuzz)
