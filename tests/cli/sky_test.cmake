# zole-cli sky on the sample site, as a user runs it: the grid of page 天空２, its JSON, the
# batch drawing and the picture.
include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(site ${SOURCE}/examples/sample-site.dxf)
set(buildings --layer 計画建物 --layer 計画建物_低層棟 --layer 計画建物_階段室 --layer 隣地建物)
set(value "([0-9]+\\.[0-9][0-9][0-9])")

# The four walls of a 20 m x 10 m box from (0,0) as LINEs `thickness` high, on layer BLD.
function(box_walls out thickness)
  set(walls "")
  foreach(edge "0;0;20000;0" "20000;0;20000;10000" "20000;10000;0;10000" "0;10000;0;0")
    list(GET edge 0 x0)
    list(GET edge 1 y0)
    list(GET edge 2 x1)
    list(GET edge 3 y1)
    string(APPEND walls "0\nLINE\n8\nBLD\n10\n${x0}\n20\n${y0}\n30\n0\n11\n${x1}\n21\n${y1}\n31\n0\n39\n${thickness}\n")
  endforeach()
  set(${out} "${walls}" PARENT_SCOPE)
endfunction()

# The grid: the headers as the window shows them, a point without a name numbered by its row,
# the default plane, both triangle values and the exact one.
run(0 ${CLI} sky ${site} ${buildings} --point 20000,35000,P2 --point 32000,40000)
expect_match("${out}" "^sky factors: 2 points, type B, 1:200, [0-9]+ building edges\n" "summary")
expect_match("${out}" "\n番号\t X座標\t Y座標\t 測定点\t 測定面\t 内接\t 外接\t 厳密\n" "headers")
expect_match("${out}" "\n1\t20000\t35000\tP2\t0\t${value}\t${value}\t${value}\n" "row 1")
expect_match("${out}" "\n2\t32000\t40000\t2\t0\t${value}\t${value}\t${value}\n$" "row 2")

# JSON, point by point: the inscribed value (planned building) below the circumscribed one
# (conforming building) and, at these points well clear of the tables' rounding, not above the
# exact share of the map.
set(number "(-?[0-9.e+-]+)")
run(0 ${CLI} sky ${site} ${buildings} --point 20000,35000,P2 --point 32000,40000,P6 --point 20000,40000,P5 --json)
string(REGEX MATCHALL "\\{\"name\": \"[^\"]*\", \"x\": [^}]*\\}" rows "${out}")
list(LENGTH rows n)
if(NOT n EQUAL 3 OR NOT out MATCHES "^\\{\"points\": \\[\\{\"name\": \"P2\", \"x\": 20000, \"y\": 35000, \"plane\": 0, ")
  message(FATAL_ERROR "sky --json:\n${out}")
endif()
foreach(row IN LISTS rows)
  if(NOT row MATCHES "\"inscribed\": ${number}, \"circumscribed\": ${number}, \"exact\": ${number}\\}$")
    message(FATAL_ERROR "sky --json row: ${row}")
  endif()
  set(in ${CMAKE_MATCH_1})
  set(circ ${CMAKE_MATCH_2})
  set(exact ${CMAKE_MATCH_3})
  if(NOT in LESS circ OR in GREATER exact OR exact GREATER 100)
    message(FATAL_ERROR "values out of order: ${row}")
  endif()
endforeach()

# A file of points: a plane of its own, a time text left in the plane column (read as 0), a
# line without a plane (the --plane default), a byte-order mark and CR LF line ends. A plane
# above every building leaves both triangle values empty (null, the reason on stderr, exit 3),
# while the exact value is the whole map.
string(ASCII 239 187 191 bom)
string(ASCII 13 cr)
file(WRITE ${WORK}/points.csv "${bom}20000,35000,high,40${cr}\n32000,35000,time,10:30${cr}\n32000,40000,,${cr}\n20000,40000${cr}\n")
run(3 ${CLI} sky ${site} ${buildings} --points ${WORK}/points.csv --plane 1.5 --json)
expect_match("${out}" "^\\{\"points\": \\[\\{\"name\": \"high\", \"x\": 20000, \"y\": 35000, \"plane\": 40, \"inscribed\": null, \"circumscribed\": null, \"exact\": 100\\}, \\{\"name\": \"time\", \"x\": 32000, \"y\": 35000, \"plane\": 0, \"inscribed\": [0-9.]+, " "planes of their own")
expect_match("${out}" "\\{\"name\": \"3\", \"x\": 32000, \"y\": 40000, \"plane\": 1.5, \"inscribed\": [0-9.]+, " "an empty plane")
expect_match("${out}" "\\{\"name\": \"4\", \"x\": 20000, \"y\": 40000, \"plane\": 1.5, \"inscribed\": [0-9.]+, " "no plane")
expect_match("${err}" "^zole-cli: point high: no building above the measuring plane\nzole-cli: done, but 1 point has no sky factor\n$" "the reason")

# The marks of the sample site as 測定点一括取得 takes them: sorted along x, named by their
# texts. Marks 1 and 4 stand inside the neighbour to the north-west: with every other layer as
# buildings their map is all building and they get no triangle values (exit 3).
run(3 ${CLI} sky ${site} --marks-layer 測定点)
string(REGEX MATCHALL "\n[1-6]\t[0-9]+\t[0-9]+\t[1-6]\t0\t" marks "${out}")
string(REPLACE "\t" " " marks "${marks}")
string(REPLACE "\n" "" marks "${marks}")
if(NOT marks STREQUAL "1 8000 35000 1 0 ;2 8000 40000 4 0 ;3 20000 35000 2 0 ;4 20000 40000 5 0 ;5 32000 35000 3 0 ;6 32000 40000 6 0 ")
  message(FATAL_ERROR "marks: ${marks}\n${out}")
endif()

# The map type: the larger one, B unless its radius is smaller; equal radii give B.
file(WRITE ${WORK}/a-larger.ini "[Tenku]\nHankei=120\nHankeiB=100\n")
file(WRITE ${WORK}/equal.ini "[Tenku]\nHankei=100\nHankeiB=100\n")
run(0 ${CLI} sky ${site} ${buildings} --point 20000,35000 --settings ${WORK}/a-larger.ini)
expect_match("${out}" "^sky factors: 1 points, type A," "type A when its map is larger")
run(0 ${CLI} sky ${site} ${buildings} --point 20000,35000 --settings ${WORK}/equal.ini)
expect_match("${out}" "^sky factors: 1 points, type B," "type B on equal radii")

# The batch drawing of type A at its pitch of 75 mm at 1:200: the maps 15000 apart from the
# origin, each framed by its circle of R = 25 mm x 200, with its result block; and the picture.
set(planned --layer 計画建物 --layer 計画建物_低層棟 --layer 計画建物_階段室)
run(0 ${CLI} sky ${site} ${planned} --marks-layer 測定点 --type A --mode planned -o ${WORK}/batch.dxf
    --svg ${WORK}/batch.svg)
run(0 /usr/bin/python3 -c "
import ezdxf, sys
doc = ezdxf.readfile(sys.argv[1], encoding='cp932')
assert not doc.audit().has_errors
msp = doc.modelspace()
print(' '.join('%g,%g' % (c.dxf.center.x, c.dxf.center.y) for c in msp.query('CIRCLE') if abs(c.dxf.radius - 5000) < 1e-6))
print(sum(1 for t in msp.query('TEXT') if t.dxf.text.startswith('天空率 = ')))
" ${WORK}/batch.dxf)
if(NOT out STREQUAL "0,0 15000,0 30000,0 45000,0 60000,0 75000,0\n6\n")
  message(FATAL_ERROR "batch drawing: map frames and result blocks:\n${out}")
endif()
render(${WORK}/batch.svg)

# An entity beyond the range the computation carries is named and left out, the others are
# computed, and the run ends with exit 3 as every other study does.
box_walls(walls 16000)
set(far "0\nSECTION\n2\nENTITIES\n${walls}")
string(APPEND far "0\nLINE\n8\nFAR\n10\n1e300\n20\n0\n30\n0\n11\n0\n21\n0\n31\n0\n39\n16000\n0\nENDSEC\n0\nEOF\n")
file(WRITE ${WORK}/far.dxf "${far}")
run(3 ${CLI} sky ${WORK}/far.dxf --point 10000,-20000)
expect_match("${out}" "\n1\t10000\t-20000\t1\t0\t${value}\t${value}\t${value}\n$" "the box is computed")
expect_match("${err}" "zole-cli: LINE on layer FAR \\(1\\): beyond ±1000000000 drawing units or not finite; not computed\n"
             "the entity left out")
expect_match("${err}" "done, but 1 entity was not computed" "the closing note")

# The same box 15 m high, at points a hostile user picks: 0.4 m off a corner, 0.2 m off a wall,
# 1 mm off a corner, 20 m off and 700 m to 4.7 km away. Every point gets the same values from
# sky and from sky-map, and inscribed <= exact <= circumscribed <= 100.
box_walls(walls 15000)
file(WRITE ${WORK}/box.dxf "0\nSECTION\n2\nENTITIES\n${walls}0\nENDSEC\n0\nEOF\n")
foreach(point 20092,-414 10000,-200 -1,-1 10000,-20000 -700000,-400000 -900000,20000 -2500000,4000000)
  run(0 ${CLI} sky ${WORK}/box.dxf --point ${point} --json)
  if(NOT out MATCHES "\"inscribed\": ${number}, \"circumscribed\": ${number}, \"exact\": ${number}\\}")
    message(FATAL_ERROR "sky --json at ${point}:\n${out}")
  endif()
  set(values ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
  list(GET values 0 in)
  list(GET values 1 circ)
  list(GET values 2 exact)
  if(in GREATER exact OR exact GREATER circ OR circ GREATER 100)
    message(FATAL_ERROR "values out of order at ${point}: ${out}")
  endif()
  foreach(mode planned conforming)
    run(0 ${CLI} sky-map ${WORK}/box.dxf --point ${point} --mode ${mode} --json)
    if(NOT out MATCHES "\"sky_factor\": ${number},")
      message(FATAL_ERROR "sky-map --json at ${point}:\n${out}")
    endif()
    if(mode STREQUAL "planned" AND NOT CMAKE_MATCH_1 STREQUAL in OR mode STREQUAL "conforming" AND NOT CMAKE_MATCH_1 STREQUAL circ)
      message(FATAL_ERROR "sky-map --mode ${mode} at ${point} gives ${CMAKE_MATCH_1}, sky gives ${in} and ${circ}")
    endif()
  endforeach()
endforeach()

# A point inside the box, on its wall and at its corner has no sky of its own: no value at all,
# the reason on stderr (sky, exit 3), a one-line error (sky-map, exit 2).
run(3 ${CLI} sky ${WORK}/box.dxf --point 10000,5000,in --point 10000,0,wall --point 0,0,corner --json)
foreach(name in wall corner)
  expect_match("${out}" "\"name\": \"${name}\", [^}]*\"inscribed\": null, \"circumscribed\": null, \"exact\": null\\}" "${name}")
  expect_match("${err}" "zole-cli: point ${name}: the measuring point lies on a wall or inside a building" "the reason at ${name}")
endforeach()
foreach(point 10000,5000 10000,0 0,0)
  run(2 ${CLI} sky-map ${WORK}/box.dxf --point ${point} --mode planned)
  expect_one_line_error("${err}" "sky-map at ${point}")
  expect_match("${err}" "on a wall or inside a building" "sky-map at ${point}")
endforeach()
