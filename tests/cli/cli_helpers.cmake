# Shared by the zole-cli test scripts: run a command and check its exit code, audit DXF files
# with ezdxf, render SVG files with rsvg-convert.

# run(expected_code args...): sets `out` and `err` in the caller.
function(run expected_code)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "${expected_code}")
    message(FATAL_ERROR "${ARGN}: exit ${code}, expected ${expected_code}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_match text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: expected to match '${pattern}':\n${text}")
  endif()
endfunction()

function(expect_one_line_error text what)
  string(REGEX MATCHALL "\n" lines "${text}")
  list(LENGTH lines n)
  if(NOT n EQUAL 1 OR NOT text MATCHES "^zole-cli: ")
    message(FATAL_ERROR "${what}: expected a one-line error, got:\n${text}")
  endif()
endfunction()

# audit(file expected_counts): ezdxf loads the file, its auditor finds nothing, and the
# model space holds the expected entity counts ("POLYLINE=9 TEXT=9").
function(audit file counts)
  run(0 /usr/bin/python3 ${SOURCE}/tests/dxf/audit_dxf.py ${file})
  expect_match("${out}" ": ok ${counts}\n" "ezdxf on ${file}")
endfunction()

function(render svg)
  run(0 rsvg-convert -o ${svg}.png ${svg})
  if(NOT EXISTS ${svg}.png)
    message(FATAL_ERROR "rsvg-convert wrote no picture of ${svg}")
  endif()
endfunction()

# read_lines(file var): the file's text with CR LF as LF (CMake's regular expressions do not
# match CR).
function(read_lines file var)
  file(READ ${file} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# labels_apart(svg...): no result label of the pictures covers another, measured as the
# picture's font sets them (tests/cli/label_boxes.py).
function(labels_apart)
  execute_process(COMMAND /usr/bin/python3 ${SOURCE}/tests/cli/label_boxes.py ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "labels cover one another:\n${out}${err}")
  endif()
endfunction()
