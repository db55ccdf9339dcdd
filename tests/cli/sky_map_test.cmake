# zole-cli sky-map on the sample site, as a user runs it.
include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(site ${SOURCE}/examples/sample-site.dxf)
set(buildings --layer 計画建物 --layer 計画建物_低層棟 --layer 計画建物_階段室 --layer 隣地建物)

# JSON of the three modes: the keys in their order; the inscribed value below the measured
# area's, the circumscribed above it.
set(keys "\\{\"name\": \"P2\", \"x\": 20000, \"y\": 35000, \"plane\": 0, \"mode\": \"([a-z]+)\", \"sector_deg\": ([0-9.]+|null), \"circle_area\": [0-9.]+, \"sector_area\": ([0-9.]+|null), \"triangle_area\": ([0-9.]+|null), \"projected_area\": [0-9.]+, \"sky_factor\": ([0-9.]+), \"triangles\": ([0-9]+)\\}\n")
foreach(mode area planned conforming)
  run(0 ${CLI} sky-map ${site} ${buildings} --point 20000,35000,P2 --mode ${mode} --json)
  if(NOT out MATCHES "^${keys}$")
    message(FATAL_ERROR "sky-map --mode ${mode} --json:\n${out}")
  endif()
  set(sky_${mode} ${CMAKE_MATCH_5})
  set(triangles_${mode} ${CMAKE_MATCH_6})
endforeach()
if(NOT triangles_area EQUAL 0 OR triangles_planned LESS 10 OR NOT triangles_planned EQUAL triangles_conforming)
  message(FATAL_ERROR "triangles: area ${triangles_area}, planned ${triangles_planned}, conforming ${triangles_conforming}")
endif()
if(NOT sky_planned LESS sky_area OR NOT sky_area LESS sky_conforming)
  message(FATAL_ERROR "sky factors out of order: planned ${sky_planned}, area ${sky_area}, conforming ${sky_conforming}")
endif()

# The sheet: map, overlay, result block and both tables, audited by ezdxf; the same as a picture.
run(0 ${CLI} sky-map ${site} ${buildings} --point 20000,35000,P2 --mode planned --type B -o ${WORK}/sky.dxf
    --svg ${WORK}/sky.svg)
expect_match("${out}" "^sky map P2 at 20000,35000, type B, planned, measuring plane 0 m" "sky-map summary")
expect_match("${out}" "\nsky factor [0-9]+\\.[0-9][0-9][0-9]%\n" "the summary's sky factor")
run(0 /usr/bin/python3 ${SOURCE}/tests/dxf/audit_dxf.py ${WORK}/sky.dxf)
expect_match("${out}" ": ok CIRCLE=[0-9]+ LINE=[0-9]+ POLYLINE=[0-9]+ TEXT=[0-9]+\n" "ezdxf on the sheet")
expect_match("${out}" "text 天空率 = [0-9.]+%\n" "the result block")
expect_match("${out}" "text 三斜計算　　天空率\n" "the triangle table")
expect_match("${out}" "text 建物位置確認表\n" "the position table")
render(${WORK}/sky.svg)

# Type A without tables; a point inside no building's view; bad options are one-line errors.
run(0 ${CLI} sky-map ${site} ${buildings} --point 20000,35000 --type A --mode conforming --no-triangle-table
    --no-position-table -o ${WORK}/a.dxf)
run(0 /usr/bin/python3 ${SOURCE}/tests/dxf/audit_dxf.py ${WORK}/a.dxf)
if(out MATCHES "三斜計算　　天空率" OR out MATCHES "建物位置確認表")
  message(FATAL_ERROR "tables written although switched off:\n${out}")
endif()
# The map is drawn on the plane it is measured on: --plane lifts the polylines with the point.
run(0 ${CLI} sky-map ${site} ${buildings} --point 20000,35000 --plane 4 -o ${WORK}/plane.dxf)
file(READ ${WORK}/plane.dxf plane_dxf)
string(REGEX MATCHALL "POLYLINE\n  8\n[^\n]*\n 66\n1\n 10\n[^\n]*\n 20\n[^\n]*\n 30\n[^\n]*\n" headers "${plane_dxf}")
list(LENGTH headers polylines)
string(REGEX MATCHALL "\n 30\n4000(\\.0)?\n" lifted "${headers}")
list(LENGTH lifted on_plane)
if(polylines LESS 3 OR NOT on_plane EQUAL polylines)
  message(FATAL_ERROR "--plane 4: ${on_plane} of ${polylines} polylines at 4000:\n${headers}")
endif()
run(2 ${CLI} sky-map ${site} ${buildings} --point 20000,35000 --plane 40)
expect_one_line_error("${err}" "everything below the plane")
run(2 ${CLI} sky-map ${site} ${buildings} --point 20000)
expect_one_line_error("${err}" "a point without y")
