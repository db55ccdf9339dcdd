# zole-cli hourly and equal-time on the sample site, as a user runs them.
include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(site ${SOURCE}/examples/sample-site.dxf)
set(planned --layer 計画建物 --layer 計画建物_低層棟 --layer 計画建物_階段室)

# Hourly: nine outlines and labels, a drawing that a real DXF library opens, a picture that renders.
run(0 ${CLI} hourly ${site} ${planned} --lat 35,41 -o ${WORK}/hourly.dxf --svg ${WORK}/hourly.svg)
expect_match("${out}" "9 outlines, 8:00 to 16:00 every 1 h" "hourly summary")
if(err MATCHES "%")
  message(FATAL_ERROR "a progress bar on a stderr that is not a terminal:\n${err}")
endif()
audit(${WORK}/hourly.dxf "POLYLINE=9 TEXT=9")
render(${WORK}/hourly.svg)
file(READ ${WORK}/hourly.svg svg)
expect_match("${svg}" "時刻日影図" "hourly picture title")
expect_match("${svg}" ">16:00 [0-9.]+°<" "hourly picture labels with the azimuth")

# Half hours are dashed.
run(0 ${CLI} hourly ${site} ${planned} --step 0.5 --time-only -o ${WORK}/half.dxf)
read_lines(${WORK}/half.dxf half)
string(REGEX MATCHALL "HIDDEN2\n 66" dashed "${half}")
list(LENGTH dashed n)
if(NOT n EQUAL 8)
  message(FATAL_ERROR "expected 8 dashed outlines at half hours, got ${n}")
endif()

# A plane above the building: nothing casts shadow, and no footprint is drawn at any hour.
run(0 ${CLI} hourly ${site} --layer 計画建物 --plane 100 -o ${WORK}/above.dxf)
expect_match("${out}" "^hourly shadow diagram: 0 outlines" "nothing above a 100 m plane")

# Times are labelled to the nearest minute: a step of 0.1 h reads 08:06 ... 16:00 (8.1 h is
# 8.0999... h, which truncated read 08:05), and a start typed to the minute is that minute.
run(0 ${CLI} hourly ${site} ${planned} --step 0.1 --time-only -o ${WORK}/tenth.dxf)
expect_match("${out}" "81 outlines, 8:00 to 16:00 every 0.1 h" "a tenth of an hour")
expect_match("${out}" "\n  08:00  .*\n  08:06  .*\n  08:12  .*\n  15:54  .*\n  16:00  " "hours of the tenth steps")
if(out MATCHES "08:05|08:11|15:59")
  message(FATAL_ERROR "a truncated time:\n${out}")
endif()
read_lines(${WORK}/tenth.dxf tenth)
expect_match("${tenth}" "\n  1\n08:06\n" "the drawing's label of 8.1 h")
expect_match("${tenth}" "\n  1\n16:00\n" "the drawing's last label")
run(0 ${CLI} hourly ${site} ${planned} --from 8.0166666 --to 9 --time-only -o ${WORK}/minute.dxf)
expect_match("${out}" "8:01 to 9:00 every 1 h, [0-9]+ building edges\n  08:01  " "a start typed to the minute")

# Refusals: one line on stderr, exit 2, nothing written.
foreach(bad "--step;0" "--step;-1" "--from;17;--to;9" "--lat;35,75" "--season;autumn")
  run(2 ${CLI} hourly ${site} ${bad} -o ${WORK}/refused.dxf)
  expect_one_line_error("${err}" "hourly ${bad}")
endforeach()
run(2 ${CLI} hourly ${WORK}/no-such-site.dxf)
run(2 ${CLI} hourly ${site} --layer NO_SUCH_LAYER)
expect_one_line_error("${err}" "no buildings on the layer")
if(EXISTS ${WORK}/refused.dxf)
  message(FATAL_ERROR "a refused run wrote its drawing")
endif()

# Equal-time: the mesh size, the samples and the elapsed time; contours in the drawing.
run(0 ${CLI} equal-time ${site} ${planned} --lat 35,41 --hours 2.5,4 --step-seconds 60 -o ${WORK}/equal.dxf
    --svg ${WORK}/equal.svg)
expect_match("${out}" "mesh 1200 x 1200 cells of [0-9.]+ mm, 479 samples every 60 s, elapsed [0-9.]+ s" "equal-time summary")
expect_match("${out}" "4.0Hr  colour 2" "the longer hour first")
expect_match("${out}" "2.5Hr  colour 4" "the shorter hour")
audit(${WORK}/equal.dxf "POLYLINE=2 TEXT=3")
render(${WORK}/equal.svg)
foreach(bad "--hours;2.2" "--step-seconds;20" "--smooth;3;--no-smooth" "--smooth;21")
  run(2 ${CLI} equal-time ${site} ${bad})
  expect_one_line_error("${err}" "equal-time ${bad}")
endforeach()

# The window's settings file gives the defaults: Tokyo, the plane, the hours, the layer name.
file(WRITE ${WORK}/Zole.ini "[Common]\nido1=35\nido2=41\ntakasa=1.5\n[Touji]\nkankaku2=2\nchk0=0\n[Layer]\nTouji=MY_TOUJI\n")
run(0 ${CLI} equal-time ${site} ${planned} --settings ${WORK}/Zole.ini --hours 3 -o ${WORK}/ini.dxf)
expect_match("${out}" "479 samples every 60 s" "the evaluation step from the settings")
read_lines(${WORK}/ini.dxf ini)
expect_match("${ini}" "  8\nMY_TOUJI\n 62\n5\n" "the layer from the settings")
expect_match("${ini}" " 30\n1500\n" "the plane from the settings")
file(WRITE ${WORK}/bad.ini "[Common]\ntakasa=abc\n")
run(2 ${CLI} hourly ${site} --settings ${WORK}/bad.ini)
expect_one_line_error("${err}" "a setting that is not a number")

# Ctrl+C stops the run; nothing is written.
run(130 timeout --preserve-status -s INT 1 ${CLI} equal-time ${site} --step-seconds 10 --tenth
    -o ${WORK}/stopped.dxf --svg ${WORK}/stopped.svg)
if(EXISTS ${WORK}/stopped.dxf OR EXISTS ${WORK}/stopped.svg)
  message(FATAL_ERROR "a stopped run wrote files")
endif()

# The ratio table as a drawing.
run(0 ${CLI} ratio-table --lat 35,41 --dxf ${WORK}/ZOLEBAI.dxf)
audit(${WORK}/ZOLEBAI.dxf "LINE=26 TEXT=109")

# Entities beyond the range the computation carries: named with their layer on stderr and left
# out, the rest computed, exit 3 (done, with failures); nothing else to compute is bad input.
set(box "0\nSECTION\n2\nENTITIES\n")
foreach(edge "0;0;20000;0" "20000;0;20000;10000" "20000;10000;0;10000" "0;10000;0;0")
  list(GET edge 0 x0)
  list(GET edge 1 y0)
  list(GET edge 2 x1)
  list(GET edge 3 y1)
  string(APPEND box "0\nLINE\n8\nBLD\n10\n${x0}\n20\n${y0}\n30\n0\n11\n${x1}\n21\n${y1}\n31\n0\n39\n16000\n")
endforeach()
set(far "0\nLINE\n8\nFAR\n10\n1e300\n20\n0\n30\n0\n11\n0\n21\n0\n31\n0\n39\n16000\n")
file(WRITE ${WORK}/far.dxf "${box}${far}0\nENDSEC\n0\nEOF\n")
file(WRITE ${WORK}/only_far.dxf "0\nSECTION\n2\nENTITIES\n${far}0\nENDSEC\n0\nEOF\n")
foreach(command hourly equal-time segments)
  run(3 ${CLI} ${command} ${WORK}/far.dxf)
  expect_match("${err}" "zole-cli: LINE on layer FAR \\(1\\): beyond ±1000000000 drawing units or not finite; not computed\n"
               "${command}: the entity left out")
  expect_match("${err}" "done, but 1 entity was not computed" "${command}: the closing note")
endforeach()
run(3 ${CLI} hourly ${WORK}/far.dxf)
expect_match("${out}" "9 outlines.*, 12 building edges" "hourly: the box is computed")
run(2 ${CLI} hourly ${WORK}/only_far.dxf)
expect_one_line_error("${err}" "hourly on a drawing of nothing in range")
expect_match("${err}" "only_far.dxf: no buildings \\(1 entity beyond" "hourly on a drawing of nothing in range")
