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

# The sources that call UNO objects are built without UBSan's vptr check. The office's objects
# are reached through proxies of LibreOffice's C++ bridge (libgcc3_uno.so), whose vtables are
# built at run time: an anonymous block of memory whose slots are short code snippets that jump
# to the bridge's privateSnippetExecutor, and whose type_info slot is null. The vptr check finds
# an object's dynamic type through that slot, so it reports every call on such a proxy as "object
# has invalid vptr" (first met in ~Reference() of the temporary from bridge->getInstance() in
# OfficeConnection::tryConnect). Seen in a debugger at that report: the object's vptr lies in an
# anonymous rwx mapping, the two slots before it are 0, and its first slot runs
# "movabs $0x80000000,%r10; movabs <privateSnippetExecutor>,%r11; jmp *%r11". The objects are
# sound; the check cannot judge them. A run-time suppression cannot help: with
# -fno-sanitize-recover the first report ends the program. Every other check stays on there.
set(TALLIVORN_UNO_SOURCE_OPTIONS -fno-sanitize=vptr)
