# zole-cli points, boundary and outline on the sample site, as a user runs them.
include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(site ${SOURCE}/examples/sample-site.dxf)
set(planned --layer 計画建物 --layer 計画建物_低層棟 --layer 計画建物_階段室)

# audit_texts(file counts): audit() that also hands back ezdxf's lines, texts in UTF-8.
function(audit_texts file counts)
  run(0 /usr/bin/python3 ${SOURCE}/tests/dxf/audit_dxf.py ${file})
  expect_match("${out}" ": ok ${counts}\n" "ezdxf on ${file}")
  set(texts "${out}" PARENT_SCOPE)
endfunction()

# The six marks with their numbers: the table as the grid shows it, the text drawing, a picture.
run(0 ${CLI} points ${site} ${planned} --lat 35,41 --marks-layer 測定点 --from 11 --to 11.5 --step-seconds 60
    -o ${WORK}/points.dxf --svg ${WORK}/points.svg)
expect_match("${out}" "^specific points: 6 points, 11:00 to 11:30, exact to the second, measuring plane 0 m"
             "points summary")
expect_match("${out}" "\n番号\t X座標\t Y座標\t 測定点\t 日影時間\t 入時刻 1\t 出時刻 1\t 入時刻 2\t 出時刻 2\t 入時刻 3\t 出時刻 3\n"
             "the grid's headers")
expect_match("${out}" "\n1\t8000\t35000\t1\t00:30'00\"\t11:00'00\"\t11:30'00\"\t\t\t\t\n"
             "the first mark, in shadow the whole half hour")
string(REGEX MATCHALL "\n[1-6]\t[0-9]+\t[0-9]+\t[1-6]\t" rows "${out}")
list(LENGTH rows n)
if(NOT n EQUAL 6)
  message(FATAL_ERROR "expected six rows, got ${n}:\n${out}")
endif()
audit_texts(${WORK}/points.dxf "TEXT=7")
expect_match("${texts}" "points.dxf: text 測定面高さ = 0.0 メートル\n" "the heading of the table drawing")
read_lines(${WORK}/points.dxf table)
expect_match("${table}" " 20\n-600\n 30\n0.0\n 40\n300.0\n  1\n1 00:30'00\" \\[11:00'00\"-11:30'00\"\\] \n"
             "the first row of the table drawing")
render(${WORK}/points.svg)
file(READ ${WORK}/points.svg svg)
expect_match("${svg}" "特定点の日影時間" "points picture title")

# Points typed or listed in a file; JSON with every interval and the times in decimal hours.
run(0 ${CLI} points ${site} ${planned} --lat 35,41 --point 8000,35000,A --point=-3000,20000 --from 11 --to 11.5
    --step-seconds 60 --json)
if(NOT out STREQUAL "{\"points\": [{\"name\": \"A\", \"x\": 8000, \"y\": 35000, \"shadow_hours\": 0.5, \"intervals\": [[11, 11.5]]}, {\"name\": \"2\", \"x\": -3000, \"y\": 20000, \"shadow_hours\": 0, \"intervals\": []}]}\n")
  message(FATAL_ERROR "points --json:\n${out}")
endif()
string(ASCII 239 187 191 bom)
file(WRITE ${WORK}/points.csv "${bom}8000,35000, 北 1 \r\n\r\n20000,40000\r\n")
run(0 ${CLI} points ${site} ${planned} --lat 35,41 --points ${WORK}/points.csv --from 11 --to 11.1 --json)
expect_match("${out}" "^{\"points\": \\[{\"name\": \"北 1\", \"x\": 8000, \"y\": 35000, .*\"name\": \"2\", \"x\": 20000, \"y\": 40000"
             "points from a CSV file with a byte-order mark, CR LF and a blank line")
# A points file saved by a Windows editor: its names in code page 932 (テスト) read as they are.
string(ASCII 131 101 131 88 131 103 test_cp932)
file(WRITE ${WORK}/points-cp932.csv "8000,35000,${test_cp932}\r\n")
run(0 ${CLI} points ${site} ${planned} --lat 35,41 --points ${WORK}/points-cp932.csv --from 11 --to 11.1 --json)
expect_match("${out}" "^{\"points\": \\[{\"name\": \"テスト\", \"x\": 8000" "a code page 932 name")

# Hours before 8:00 are evaluated with the true sun; a range with the sun below the horizon is refused.
run(0 ${CLI} points ${site} ${planned} --lat 35,41 --season summer --from 6 --to 6.5 --step-seconds 60 --point 8000,35000)
run(2 ${CLI} points ${site} ${planned} --lat 35,41 --from 6 --to 16 --point 8000,35000 -o ${WORK}/refused.dxf)
expect_one_line_error("${err}" "points before sunrise")
expect_match("${err}" "日の出 0[67]:[0-9][0-9]" "the refusal names sunrise")

# Refusals: one line on stderr, exit 2, nothing written.
file(WRITE ${WORK}/bad.csv "8000,35000\nabc,1\n")
foreach(bad "--step-seconds;20" "--point;abc" "--point;1" "--points;${WORK}/bad.csv" "--from;14;--to;10;--point;1,1"
        "--marks-layer;測定点;--point;1,1" "--marks-layer;NO_SUCH_LAYER" "--point;1,1;--text-height;abc")
  run(2 ${CLI} points ${site} ${planned} ${bad} -o ${WORK}/refused.dxf)
  expect_one_line_error("${err}" "points ${bad}")
endforeach()
expect_match("${err}" "'abc' is not a valid floating point value" "the text height is checked before running")
run(2 ${CLI} points ${site} ${planned} --points ${WORK}/bad.csv)
expect_match("${err}" "bad.csv:2: expected x,y\\[,name\\]" "the bad line is named")
run(2 ${CLI} points ${site} ${planned})
expect_match("${err}" "測定点データがありません．" "no points")
if(EXISTS ${WORK}/refused.dxf)
  message(FATAL_ERROR "a refused run wrote its drawing")
endif()

# The settings file gives the plane of the specific points, the step and the layer.
file(WRITE ${WORK}/Zole.ini "[Common]\nido1=35\nido2=41\ntakasa=4.0\n[Tokutei]\ntakasa=1.5\n[Touji]\nkankaku=2\n[Layer]\nNini=MY_NINI\n")
run(0 ${CLI} points ${site} ${planned} --settings ${WORK}/Zole.ini --from 11 --to 11.5 --point 8000,35000 -o ${WORK}/ini.dxf)
expect_match("${out}" "exact to the second, measuring plane 1.5 m" "the plane from the settings")
read_lines(${WORK}/ini.dxf ini)
expect_match("${ini}" "  0\nTEXT\n  8\nMY_NINI\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n300.0\n" "the layer from the settings")
audit_texts(${WORK}/ini.dxf "TEXT=2")
expect_match("${texts}" "text 測定面高さ = 1.5 メートル\n" "the plane text from the settings")
run(0 ${CLI} points ${site} ${planned} --settings ${WORK}/Zole.ini --plane 0 --from 11 --to 11.5 --point 8000,35000
    -o ${WORK}/flag.dxf)
audit_texts(${WORK}/flag.dxf "TEXT=2")
expect_match("${texts}" "text 測定面高さ = 0 メートル\n" "--plane as typed")

# Ctrl+C stops the run; nothing is written. A million points take a while even exactly.
string(REPEAT "8000,35000\n" 1000000 many)
file(WRITE ${WORK}/many.csv "${many}")
run(130 timeout --preserve-status -s INT 1 ${CLI} points ${site} ${planned} --points ${WORK}/many.csv
    -o ${WORK}/stopped.dxf --svg ${WORK}/stopped.svg)
if(EXISTS ${WORK}/stopped.dxf OR EXISTS ${WORK}/stopped.svg)
  message(FATAL_ERROR "a stopped run wrote files")
endif()

# Boundary lines: two closed polylines with the five outer corners of the splayed site rounded.
run(0 ${CLI} boundary ${site} --layer 敷地境界線 -o ${WORK}/boundary.dxf --svg ${WORK}/boundary.svg)
expect_match("${out}" "site outline of 5 segments from 5\n  5000: 11 vertices, 5 arcs\n  10000: 11 vertices, 5 arcs\n"
             "boundary summary")
audit(${WORK}/boundary.dxf "POLYLINE=2")
read_lines(${WORK}/boundary.dxf lines)
expect_match("${lines}" "VERTEX\n  8\nZOLE_KYOUKAI\n 10\n37000\n 20\n-5000\n 42\n0.198912367379658\n"
             "the splayed corner's arc, on the boundary lines' layer")
render(${WORK}/boundary.svg)
run(2 ${CLI} boundary ${site} --layer 注記)
expect_one_line_error("${err}" "boundary without segments")
run(2 ${CLI} boundary ${site})
expect_one_line_error("${err}" "boundary without --layer")

# The outline of the planned building's L as one closed polyline.
run(0 ${CLI} outline ${site} --layer 計画建物 -o ${WORK}/outline.dxf)
expect_match("${out}" "^outline: 6 vertices, traced at scale 10\n  5000,4000\n  25000,4000\n  25000,12000\n  13000,12000\n"
             "outline vertices")
audit(${WORK}/outline.dxf "POLYLINE=1")
run(2 ${CLI} outline ${site} --layer 注記)
expect_match("${err}" "^zole-cli: --layer 注記: no line, polyline, circle, arc or ellipse on this layer"
             "an outline of a layer without segments")

# Two roof edges without walls, whose shadows no outline could be traced for: each stands as a
# wall down to the plane, and the point between them lies in the southern one's shadow.
file(WRITE ${WORK}/roofs.dxf "  0\nSECTION\n  2\nENTITIES\n"
  "  0\nLINE\n  8\nA\n 10\n0\n 20\n0\n 30\n10000\n 11\n10000\n 21\n0\n 31\n10000\n"
  "  0\nLINE\n  8\nA\n 10\n0\n 20\n30000\n 30\n10000\n 11\n10000\n 21\n30000\n 31\n10000\n  0\nENDSEC\n  0\nEOF\n")
run(0 ${CLI} points ${WORK}/roofs.dxf --from 12 --to 12.25 --point 5000,3000 -o ${WORK}/roofs-points.dxf)
expect_match("${out}" "\n1\t5000\t3000\t1\t00:15'00\"\t12:00'00\"\t12:15'00\"\t" "in the roof's shadow")

# Nothing at or below the plane casts shadow: a 16 m building on a 20 m plane leaves a point
# inside its footprint in the sun (it was put in shadow all day).
run(0 ${CLI} points ${site} --layer 計画建物 --plane 20 --point 10000,5000 --json)
expect_match("${out}" "\"shadow_hours\": 0, \"intervals\": \\[\\]" "no shadow from below the plane")

# The wall study on the neighbour's south face (12 m long, 9 m high): the ends ordered with the
# site on the right, the elevation standing on the wall line with the equal-time lines on it.
run(0 ${CLI} wall ${site} ${planned} --lat 35,41 --wall 14000,34000,2000,34000,9 -o ${WORK}/wall.dxf
    --svg ${WORK}/wall.svg)
expect_match("${out}" "^wall shadows: wall from \\[2000, 34000\\] to \\[14000, 34000\\], 12 m long, elevation 9 m high"
             "wall summary with its ends ordered")
expect_match("${out}" "\nequal-time lines: mesh 1600 x 1600 cells of [0-9.]+ mm, 959 samples\n  8.0Hr  colour 8, 0 line"
             "wall equal-time summary")
audit(${WORK}/wall.dxf "LINE=13 POLYLINE=12 TEXT=12")
read_lines(${WORK}/wall.dxf lines)
expect_match("${lines}" "LINE\n  8\nZOLE_HWAKU\n  6\nHIDDEN2\n 62\n251\n 10\n2000\n 20\n35000\n 30\n0.0\n 11\n14000\n 21\n35000\n"
             "the first metre line, dashed, a metre above the wall line")
expect_match("${lines}" "TEXT\n  8\nZOLE_HTOJI\n 62\n4\n" "a 4-hour label in colour 4 on the wall's equal-time layer")
render(${WORK}/wall.svg)
# "10:00" and "1.0Hr", "12:00" and "3.0Hr", "14:00" and "4.0Hr" used to be drawn on one another.
labels_apart(${WORK}/wall.svg)
run(0 ${CLI} wall ${site} ${planned} --lat 35,41 --wall 14000,34000,2000,34000 --from 12 --to 12 --json --no-equal-time)
expect_match("${out}" "^{\"wall\": {\"st\": \\[2000, 34000\\], \"ed\": \\[14000, 34000\\], \"height\": 50000}, \"hours\": \\[{\"hour\": 12, \"outlines\": \\[\\[\\[[-0-9.]+, [-0-9.]+\\], "
             "wall JSON: a height of 0 is a 50 m wall")
# A wall inside the planned building: the hour whose shadow cannot be traced is a failure, said
# and counted (exit 3), not a success.
run(3 ${CLI} wall ${site} --layer 計画建物 --lat 35,41 --wall 10000,6000,15000,6000,9 --from 12 --to 12
    --no-equal-time -o ${WORK}/inside.dxf)
expect_match("${err}" "12:00'00\" 日影作成に失敗しました．\nzole-cli: done, but 1 time step failed" "a failed hour")
foreach(bad "--wall;1,1,1,1" "--wall;1,2,3" "--wall;1,2,3,4,-1" "--wall;a,2,3,4" "--wall;0,0,1,0;--eval;20"
        "--wall;0,0,1,0;--from;6")
  run(2 ${CLI} wall ${site} ${planned} ${bad} -o ${WORK}/refused.dxf)
  expect_one_line_error("${err}" "wall ${bad}")
endforeach()
if(EXISTS ${WORK}/refused.dxf)
  message(FATAL_ERROR "a refused wall study wrote a drawing")
endif()
