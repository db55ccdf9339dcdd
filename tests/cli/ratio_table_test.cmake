# Runs zole-cli ratio-table the way a user would and checks exit codes and the table's shape.
include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)

run(0 ${CLI} ratio-table --lat 35,41,0)
string(REGEX MATCHALL "\n" newlines "${out}")
list(LENGTH newlines lines)
if(NOT lines EQUAL 19)
  message(FATAL_ERROR "expected 19 lines, got ${lines}:\n${out}")
endif()
if(NOT out MATCHES "\n12:00\t30.8667\t0.0000\t1.6731\t0.0000\t1.6731\n")
  message(FATAL_ERROR "the 12:00 row is wrong:\n${out}")
endif()

foreach(bad "abc" "35,60" "35,-1" "35,41,75" "35,1,2,3" "95")
  run(2 ${CLI} ratio-table --lat ${bad})
  expect_one_line_error("${err}" "--lat ${bad}")
endforeach()

run(2 ${CLI} ratio-table --no-such-option)
run(0 ${CLI} --help)
