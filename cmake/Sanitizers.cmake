# The sanitizer build (TALLIVORN_SANITIZE): every program and test is built with
# AddressSanitizer (leak detection included) and UndefinedBehaviorSanitizer, and a finding
# ends the program instead of letting it go on. scripts/check --sanitize builds it in
# build-sanitize/ and runs every test in it.
set(TALLIVORN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_compile_options(${TALLIVORN_SANITIZER_FLAGS})
add_link_options(-fsanitize=address,undefined)

# GCC links UndefinedBehaviorSanitizer as a runtime of its own beside AddressSanitizer's, and
# it writes its reports to stderr whatever log_path says. The converter's stderr is dropped
# and tests read tallivorn-count's, so this hook, linked into every program, writes each report
# again, with its stack, into AddressSanitizer's log, where the test runner looks.
add_library(ubsanreport OBJECT ${PROJECT_SOURCE_DIR}/tests/sanitize/UbsanReport.cpp)
set_target_properties(ubsanreport PROPERTIES AUTOMOC OFF)

# Links the hook into every executable defined in `dir` and below; called once all are defined.
function(tallivorn_link_ubsan_report dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE ubsanreport)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    tallivorn_link_ubsan_report(${subdirectory})
  endforeach()
endfunction()

