# tallivorn_add_test(NAME <name> COMMAND <command...> [ENVIRONMENT <VAR=value...>] [TIMEOUT <s>])
# Registers a test. In the sanitizer build (TALLIVORN_SANITIZE) the test runs through
# tests/sanitize/run-test.sh, which fails it when any process it started, itself included,
# left a sanitizer report: the log_path of AddressSanitizer (its leak reports too) and of
# UndefinedBehaviorSanitizer point into a folder of the test's own, which every program the
# test starts inherits through the environment.
function(tallivorn_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "COMMAND;ENVIRONMENT" ${ARGN})
  set(command ${T_COMMAND})
  set(environment ${T_ENVIRONMENT})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  if(TALLIVORN_SANITIZE)
    set(reports ${CMAKE_BINARY_DIR}/sanitizer-reports/${T_NAME})
    list(PREPEND command ${PROJECT_SOURCE_DIR}/tests/sanitize/run-test.sh ${reports})
    # UBSAN_OPTIONS must name the same log_path: GCC's UndefinedBehaviorSanitizer, starting up,
    # sets the report path of the AddressSanitizer runtime from its own options.
    list(APPEND environment
         "ASAN_OPTIONS=log_path=${reports}/report:detect_leaks=1"
         "UBSAN_OPTIONS=log_path=${reports}/report:print_stacktrace=1:halt_on_error=1"
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitize/lsan-suppressions.txt:print_suppressions=0")
    # Everything runs some times slower.
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  add_test(NAME ${T_NAME} COMMAND ${command})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${T_TIMEOUT})
endfunction()

# add_unit_test(NAME <name> SOURCES <files...> LIBS <targets...> [QT])
# Builds one test executable, registers it with CTest and gives it the environment every
# test runs in: an offscreen display, a private config folder, a fixed locale and the
# converter and the office helper from this build tree. No test starts an office unless it
# names one itself.
function(add_unit_test)
  cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testsupport)
  set(command $<TARGET_FILE:${T_NAME}>)
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gmock gtestqtmain)
    list(APPEND command --gtest_brief=1)
  endif()
  set(config_home ${CMAKE_BINARY_DIR}/tests/config-home/${T_NAME})
  file(MAKE_DIRECTORY ${config_home})
  tallivorn_add_test(NAME ${T_NAME} COMMAND ${command}
    ENVIRONMENT QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${config_home} LANG=C.UTF-8 LC_ALL=C.UTF-8
                TALLIVORN_CONVERTER=$<TARGET_FILE:pdftotext>
                TALLIVORN_MUPDF_CONVERTER=$<TARGET_FILE:pdftotext-mupdf> TALLIVORN_COUNT=$<TARGET_FILE:tallivorn-count>
                TALLIVORN_BIN_DIR=${TALLIVORN_BIN_DIR} TALLIVORN_CALC_HELPER=${TALLIVORN_BIN_DIR}/tallivorn-calc
                TALLIVORN_OFFICE=)
endfunction()
