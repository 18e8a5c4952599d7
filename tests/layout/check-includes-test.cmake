# The include check itself, on small trees written into WORK (emptied first, removed after):
# a tree that keeps its order passes; an upward include, a bare include of another library's
# file, a bare include of no file, an include outside the libraries and a missing library
# folder each fail, naming the file and the line.
#
#   cmake -DCHECK=<check-includes.cmake> -DWORK=<scratch folder> -P check-includes-test.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED CHECK OR NOT DEFINED WORK)
  message(FATAL_ERROR "usage: cmake -DCHECK=<check-includes.cmake> -DWORK=<folder> -P check-includes-test.cmake")
endif()
file(REMOVE_RECURSE "${WORK}")

set(failures 0)
macro(fail text)
  message("FAILED: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# Runs the check on ${WORK}/<tree> with its table; sets check_status and check_output.
function(run_check tree)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${WORK}/${tree}" "-DORDER=${WORK}/${tree}/order.txt"
                          -P "${CHECK}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(check_status "${status}" PARENT_SCOPE)
  set(check_output "${output}" PARENT_SCOPE)
endfunction()

# The good tree: low <- mid <- top, two of them in a folder of their own as the engine's are,
# and bare, prefixed and relative includes that are all allowed.
function(write_good_tree tree)
  set(t "${WORK}/${tree}")
  file(WRITE "${t}/order.txt" [=[
# low <- mid <- top
low   engine/low  -
mid   engine/mid  low
top   top         low mid
]=])
  file(WRITE "${t}/engine/low/Low.h" "#pragma once\n#include <vector>\n")
  file(WRITE "${t}/engine/low/Low.cpp" "#include \"Low.h\"\n#include \"low/Low.h\"\n")
  file(WRITE "${t}/engine/mid/Mid.h" "#pragma once\n\n#include \"low/Low.h\"\n")
  file(WRITE "${t}/engine/mid/Mid.cpp" "// [a bracket; and a semicolon\n#include \"Mid.h\"\n")
  file(WRITE "${t}/top/Top.h" "#pragma once\n#include \"mid/Mid.h\"\n")
  file(WRITE "${t}/top/Top.cpp"
       "#include \"Top.h\"\n  #  include \"low/Low.h\"\n#include \"../engine/mid/Mid.h\"\n#include \"Top.moc\"\n")
endfunction()

# An expected line of the check's output, and that the check failed.
function(expect_line tree line)
  string(FIND "${check_output}" "${line}\n" at)
  if(at EQUAL -1)
    fail("${tree}: the check does not say \"${line}\"; it said:\n${check_output}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

function(expect_problems tree count)
  if(check_status EQUAL 0)
    fail("${tree}: the check passed")
  endif()
  string(REGEX MATCHALL "[^\n]*may not include[^\n]*" found "${check_output}")
  list(LENGTH found found_count)
  if(NOT found_count EQUAL count)
    fail("${tree}: ${found_count} problems instead of ${count}:\n${check_output}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# A tree that keeps the order passes, and says how many files it read.
write_good_tree(good)
run_check(good)
if(NOT check_status EQUAL 0)
  fail("good: the check failed:\n${check_output}")
endif()
if(NOT check_output MATCHES "6 files of low, mid, top keep the order")
  fail("good: the check does not count the 6 files:\n${check_output}")
endif()

# Upward includes: low using mid (on line 3), mid using top by a relative path.
write_good_tree(upward)
file(WRITE "${WORK}/upward/engine/low/Low.cpp" "#include \"Low.h\"\n\n#include \"mid/Mid.h\"\n")
file(APPEND "${WORK}/upward/engine/mid/Mid.cpp" "#include \"../../top/Top.h\"\n")
run_check(upward)
expect_problems(upward 2)
expect_line(upward "engine/low/Low.cpp:3: low may not include mid/Mid.h (mid)")
expect_line(upward "engine/mid/Mid.cpp:3: mid may not include ../../top/Top.h (top)")

# Bare includes that name no file of the including file's folder: one of another library,
# allowed as that library is, and one of no library at all.
write_good_tree(bare)
file(WRITE "${WORK}/bare/top/Top.h" "#pragma once\n#include \"Mid.h\"\n#include \"Missing.h\"\n")
run_check(bare)
expect_problems(bare 2)
expect_line(bare "top/Top.h:2: top may not include Mid.h (mid)")
expect_line(bare "top/Top.h:3: top may not include Missing.h (no such file)")

# Includes that lead outside the libraries or to no file.
write_good_tree(outside)
file(WRITE "${WORK}/outside/tests/Helper.h" "#pragma once\n")
file(APPEND "${WORK}/outside/top/Top.cpp" "#include \"tests/Helper.h\"\n#include \"low/Gone.h\"\n")
run_check(outside)
expect_problems(outside 2)
expect_line(outside "top/Top.cpp:5: top may not include tests/Helper.h (outside the libraries)")
expect_line(outside "top/Top.cpp:6: top may not include low/Gone.h (no such file)")

# A library whose folder is missing.
write_good_tree(missing)
file(REMOVE_RECURSE "${WORK}/missing/engine/mid")
run_check(missing)
if(check_status EQUAL 0 OR NOT check_output MATCHES "engine/mid: the folder of mid is missing")
  fail("missing: the check does not fail on the missing folder:\n${check_output}")
endif()

file(REMOVE_RECURSE "${WORK}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
message("the include check passes the good tree and names each bad include")
