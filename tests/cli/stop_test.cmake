# Ctrl+C (SIGINT) and SIGTERM end a run as stopped whenever they come: while the drawing is
# read, computed or written. The run says so in one line, exits 130 or 143, writes nothing and
# leaves no temporary file (*.zole-tmp) behind.
include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(stopped "^zole-cli: stopped; nothing written\n$")

function(expect_nothing_left what)
  file(GLOB left ${WORK}/*.zole-tmp ${WORK}/out.*)
  if(left)
    message(FATAL_ERROR "${what}: left ${left}")
  endif()
endfunction()

# make_drawing(name program): writes ${WORK}/name.dxf from an awk program that prints it.
function(make_drawing name program)
  file(WRITE ${WORK}/${name}.awk "${program}")
  execute_process(COMMAND awk -f ${WORK}/${name}.awk OUTPUT_FILE ${WORK}/${name}.dxf RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "could not make ${name}.dxf")
  endif()
endfunction()

# While the drawing is read: a FIFO nobody writes keeps the reader waiting.
execute_process(COMMAND mkfifo ${WORK}/waiting.dxf)
foreach(signal INT TERM)
  if(signal STREQUAL "INT")
    set(code 130)
  else()
    set(code 143)
  endif()
  run(${code} timeout --preserve-status -s ${signal} 1 ${CLI} segments ${WORK}/waiting.dxf -o ${WORK}/out.dxf)
  expect_match("${err}" "${stopped}" "SIG${signal} while reading")
  expect_nothing_left("SIG${signal} while reading")
endforeach()

# While it is computed: the equal-time diagram of a district of 900 towers, every second (a tenth
# of 10 s) on one thread: a run of minutes whatever the algorithm, while the district is read in a
# blink, so the signal after a second finds it computing on any machine.
make_drawing(district [=[
function line(x1, y1, x2, y2) {
  printf "  0\nLINE\n  8\nB\n 39\n60000\n 10\n%d\n 20\n%d\n 11\n%d\n 21\n%d\n", x1, y1, x2, y2
}
BEGIN {
  print "  0\nSECTION\n  2\nENTITIES"
  for (i = 0; i < 30; i++) for (j = 0; j < 30; j++) {
    x = i * 20000; y = j * 20000
    line(x, y, x + 8000, y); line(x + 8000, y, x + 8000, y + 8000)
    line(x + 8000, y + 8000, x, y + 8000); line(x, y + 8000, x, y)
  }
  print "  0\nENDSEC\n  0\nEOF"
}
]=])
run(143 timeout --preserve-status -s TERM 1 ${CLI} equal-time ${WORK}/district.dxf --step-seconds 10 --tenth --threads 1
    -o ${WORK}/out.dxf --svg ${WORK}/out.svg)
expect_match("${err}" "${stopped}" "SIGTERM while computing")
expect_nothing_left("SIGTERM while computing")

# While the outputs are written: a drawing of 300000 lines, stopped at moments from its reading
# to its writing. Whenever the signal comes, the run is either done with its file whole or
# stopped with nothing written.
make_drawing(large [=[
BEGIN {
  print "  0\nSECTION\n  2\nENTITIES"
  for (i = 0; i < 300000; i++) printf "  0\nLINE\n  8\nA\n 10\n%d\n 20\n0\n 11\n%d\n 21\n1000\n", i, i + 1
  print "  0\nENDSEC\n  0\nEOF"
}
]=])
run(0 ${CLI} segments ${WORK}/large.dxf -o ${WORK}/whole.dxf)
file(SIZE ${WORK}/whole.dxf whole)
foreach(delay 0.3 0.6 0.9 1.2 1.5 1.8 2.1 2.4 3.0)
  foreach(signal INT TERM)
    execute_process(COMMAND timeout --preserve-status -s ${signal} ${delay} ${CLI} segments ${WORK}/large.dxf
                            -o ${WORK}/out.dxf
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(code EQUAL 0)
      file(SIZE ${WORK}/out.dxf size)
      if(NOT size EQUAL whole)
        message(FATAL_ERROR "SIG${signal} after ${delay} s: a run that ended well wrote ${size} bytes of ${whole}")
      endif()
      file(REMOVE ${WORK}/out.dxf)
    elseif(code EQUAL 130 OR code EQUAL 143)
      expect_match("${err}" "${stopped}" "SIG${signal} after ${delay} s")
    else()
      message(FATAL_ERROR "SIG${signal} after ${delay} s: exit ${code}\n${err}")
    endif()
    expect_nothing_left("SIG${signal} after ${delay} s")
  endforeach()
endforeach()
