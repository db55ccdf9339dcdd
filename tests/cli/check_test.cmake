# zole-cli check on the sample site, as a user runs it: the verdict with limits that pass and
# with limits that fail, the exit codes, the JSON figures, the drawing and the picture.
include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(site ${SOURCE}/examples/sample-site.dxf)
set(planned --layer 計画建物 --layer 計画建物_低層棟 --layer 計画建物_階段室)
set(common ${site} ${planned} --site-layer 敷地境界線 --lat 35,41 --plane 4 --eval 60)

# Limits that pass: exit 0, both lines and both regions within their limits.
run(0 ${CLI} check ${common} --limits 4,2.5 -o ${WORK}/pass.dxf --svg ${WORK}/pass.svg)
expect_match("${out}" "\n判定 verdict: 適合 complies\n  適合：5 m ラインで [0-9:'\"]+ < 4 時間" "the verdict of limits that pass")
# The worst point of the 5 m line lies between the points at the 1 m pitch, its time exact to
# the second (sampled every 10 s it was 03:06'20" at the pitch point (22000, 35000)).
expect_match("${out}" "\n  5 m: [0-9]+ 点 points, 最大 worst 03:06'30\" at \\(22438, 35000\\), 規制 limit 4 h, 余裕 margin 00:53'30\" OK\n"
             "the worst point of the 5 m line")
expect_match("${out}" "10 m の外側 beyond: 規制時間以上のセルなし no cell of 2.5 h or more; 2.5 h の等時間線 contour stays [0-9.]+ m inside"
             "no cell beyond the 10 m line")
# The two lines and the two contours; a circle and a label at the worst point of each line.
audit(${WORK}/pass.dxf "CIRCLE=2 POLYLINE=4 TEXT=4")
render(${WORK}/pass.svg)
labels_apart(${WORK}/pass.svg)

# Limits that fail: exit 1; the JSON holds the figures under the keys the issue names.
run(1 ${CLI} check ${common} --limits 3,2 --pitch 2 --json -o ${WORK}/fail.dxf --svg ${WORK}/fail.svg)
set(point "{\"x\": [-0-9.e]+, \"y\": [-0-9.e]+, \"hours\": [0-9.]+}")
expect_match("${out}" "^{\"verdict\": \"fails\", \"lines\": \\[{\"distance_m\": 5, \"limit_hours\": 3, \"worst\": ${point}}, {\"distance_m\": 10, \"limit_hours\": 2, \"worst\": ${point}}\\], \"region\": \\[{\"distance_m\": 5, \"limit_hours\": 3, \"worst\": ${point}, \"reach_m\": 0\\.[0-9]+}, {\"distance_m\": 10, \"limit_hours\": 2, \"worst\": ${point}, \"reach_m\": [0-9.]+}\\]}\n$"
             "check --json")
expect_match("${out}" "\"lines\": \\[{\"distance_m\": 5, \"limit_hours\": 3, \"worst\": {\"x\": 22468.75, \"y\": 35000, \"hours\": 3.10833333333333}}"
             "the failing point of the 5 m line")
audit(${WORK}/fail.dxf "CIRCLE=4 POLYLINE=4 TEXT=6")
render(${WORK}/fail.svg)
# The worst point of the 5 m line and the worst cell beyond it lie 30 mm apart: their labels too
# are set apart, in the picture and in the drawing (measured in evaluation_tests).
labels_apart(${WORK}/fail.svg)
file(READ ${WORK}/fail.svg svg)
expect_match("${svg}" "不適合 fails" "the picture's title says the verdict")

# An output that cannot be written after the computation (a disk full; here a file size limit):
# exit 4, never the 1 of 不適合, and nothing written, not even a temporary file.
# (Lines, not semicolons, in the script: a semicolon would split the argument into a list.)
run(4 bash -c "trap '' XFSZ\nulimit -f 1\nexec \"$0\" \"$@\"" ${CLI} check ${common} --limits 3,2
    -o ${WORK}/limited.dxf --svg ${WORK}/limited.svg)
expect_match("${err}" "^zole-cli: cannot write .*limited.(dxf|svg): File too large\n$" "a write failure")
file(GLOB left ${WORK}/limited.*)
if(left)
  message(FATAL_ERROR "a failed write left ${left}")
endif()

# Bad input: one line on stderr, exit 2, nothing written.
foreach(bad "--limits;3.2,2" "--limits;3" "--limits;3,2;--pitch;0" "--limits;3,2;--eval;20" "--limits;3,2;--from;5"
        "--limits;3,2;--pitch;abc")
  run(2 ${CLI} check ${common} ${bad} -o ${WORK}/refused.dxf)
  expect_one_line_error("${err}" "check ${bad}")
endforeach()
run(2 ${CLI} check ${site} ${planned} --limits 3,2)
expect_one_line_error("${err}" "check without --site-layer")
run(2 ${CLI} check ${site} ${planned} --site-layer 注記 --limits 3,2 -o ${WORK}/refused.dxf)
expect_match("${err}" "--site-layer 注記: no line, polyline, circle, arc or ellipse on this layer"
             "a site layer without segments")
if(EXISTS ${WORK}/refused.dxf)
  message(FATAL_ERROR "a refused check wrote its drawing")
endif()
