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
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gmock gtestqtmain)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
  endif()
  set(config_home ${CMAKE_BINARY_DIR}/tests/config-home/${T_NAME})
  file(MAKE_DIRECTORY ${config_home})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${config_home};LANG=C.UTF-8;LC_ALL=C.UTF-8;TALLIVORN_CONVERTER=$<TARGET_FILE:pdftotext>;TALLIVORN_COUNT=$<TARGET_FILE:tallivorn-count>;TALLIVORN_BIN_DIR=${TALLIVORN_BIN_DIR};TALLIVORN_CALC_HELPER=${TALLIVORN_BIN_DIR}/tallivorn-calc;TALLIVORN_OFFICE="
    TIMEOUT 600)
endfunction()
