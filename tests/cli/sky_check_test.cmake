# zole-cli sky-check as a user runs it: the rectangular site with a plan that passes, one that
# passes narrowly and one that fails, and the sample site; the exit codes, the JSON the issue
# spells out, the table, the drawing (opened by ezdxf) and the picture; a margin above the
# closest point's; input refused and an output that cannot be written.
include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(rect ${SOURCE}/examples/rectangular-site.dxf --site-layer SITE --rules ${SOURCE}/examples/rectangular-site.rules.json)
set(sample ${SOURCE}/examples/sample-site.dxf --site-layer 敷地境界線 --rules ${SOURCE}/examples/sample-site.rules.json
    --layer 計画建物 --layer 計画建物_低層棟 --layer 計画建物_階段室)
set(figure "[0-9]+\\.[0-9][0-9][0-9]")
set(number "-?[0-9.e+-]+")

# A plan that passes: exit 0, every rule complies, the drawing, the picture and the table.
run(0 ${CLI} sky-check ${rect} --layer PLAN_PASS -o ${WORK}/pass.dxf --svg ${WORK}/pass.svg --csv ${WORK}/pass.csv)
expect_match("${out}" "\n判定 verdict: 適合 complies" "the verdict of the plan that passes")
expect_match("${out}" "\n道路 road 1 \\(edge \\(10000, 0\\)\\): 適合 complies, 近接点 closest D1-[0-9]+: 計画 planned ${figure}, 適合 conforming ${figure}, 差 margin \\+${figure}\n"
             "the road rule's closest point")
expect_match("${out}" "\n  D1-1\t0\\.0\t-6000\\.0\t0\\.0\t${figure} \\(${figure}[0-9][0-9][0-9]\\)\t${figure} \\(${figure}[0-9][0-9][0-9]\\)\t\\+${figure}\tOK\n"
             "a point with both figures, their exact values and its margin")
expect_match("${out}" "計画建築物は切り捨て・適合建築物は切り上げ" "the rounding said")
# Every point labelled with both figures; each rule's closest point with both sheets.
run(0 /usr/bin/python3 ${SOURCE}/tests/dxf/audit_dxf.py ${WORK}/pass.dxf)
expect_match("${out}" ": ok CIRCLE=[0-9]+ LINE=[0-9]+ POLYLINE=[0-9]+ TEXT=[0-9]+\n" "ezdxf on the drawing")
string(REGEX MATCHALL "text [DRK][0-9]+-[0-9]+ ${figure} / ${figure}\n" labels "${out}")
list(LENGTH labels n)
if(NOT n EQUAL 29)
  message(FATAL_ERROR "expected the 29 points labelled with both figures, found ${n}:\n${out}")
endif()
foreach(building 計画建築物 適合建築物)
  string(REGEX MATCHALL "text 測定点 [DRK][0-9]+-[0-9]+ ${building}\n" sheets "${out}")
  list(LENGTH sheets n)
  if(NOT n EQUAL 5)
    message(FATAL_ERROR "expected a ${building} sheet for each of the 5 rules, found ${n}:\n${out}")
  endif()
endforeach()
expect_match("${out}" "text 三斜計算　　天空率\n" "the triangle tables")
expect_match("${out}" "text 建物位置確認表\n" "the building position tables")
render(${WORK}/pass.svg)
labels_apart(${WORK}/pass.svg)
file(READ ${WORK}/pass.svg svg)
expect_match("${svg}" "適合 complies" "the picture's title says the verdict")
# The table: a header and one row a point, the figures with three decimals whatever the locale.
read_lines(${WORK}/pass.csv csv)
expect_match("${csv}" "^rule,point,planned,conforming,margin\nroad 1,D1-1,${figure},${figure},${figure}\n" "the table's head")
string(REGEX MATCHALL "\n(road|neighbour|north) [0-9]+,[DRK][0-9]+-[0-9]+,${figure},${figure},-?${figure}" rows "${csv}")
list(LENGTH rows n)
if(NOT n EQUAL 29)
  message(FATAL_ERROR "expected 29 rows in the table, found ${n}:\n${csv}")
endif()
file(READ ${WORK}/pass.csv head HEX LIMIT 40)  # CMake reads text without its CRs
if(NOT head MATCHES "^72756c652c706f696e742c706c616e6e65642c636f6e666f726d696e672c6d617267696e0d0a")
  message(FATAL_ERROR "the table's lines end in CR LF, as a spreadsheet on Windows reads them")
endif()

# A slab above the road's slant over the whole frontage: exit 1; every road point fails, the
# other rules pass. The JSON holds the figures under the keys the issue names.
run(1 ${CLI} sky-check ${rect} --layer PLAN_FAIL --json)
set(point "{\"name\": \"[DRK][0-9]+-[0-9]+\", \"x\": ${number}, \"y\": ${number}, \"z\": ${number}, \"planned\": ${figure}, \"conforming\": ${figure}, \"planned_exact\": ${number}, \"conforming_exact\": ${number}, \"margin\": ${number}, \"passes\": (true|false)}")
expect_match("${out}" "^{\"verdict\": \"fails\", \"rules\": \\[{\"rule\": \"road\", \"edge\": \\[10000, 0\\], \"verdict\": \"fails\", \"closest\": \"D1-[0-9]+\", \"points\": \\[${point}(, ${point})*\\]}, {\"rule\": \"neighbour\", "
             "sky-check --json")
expect_match("${out}" "\\]}\\]}\n$" "the JSON ends")
string(JSON rules LENGTH "${out}" rules)
if(NOT rules EQUAL 5)
  message(FATAL_ERROR "expected 5 rules, got ${rules}")
endif()
math(EXPR last "${rules} - 1")
foreach(r RANGE ${last})
  string(JSON kind GET "${out}" rules ${r} rule)
  string(JSON verdict GET "${out}" rules ${r} verdict)
  string(JSON closest GET "${out}" rules ${r} closest)
  string(JSON points LENGTH "${out}" rules ${r} points)
  set(expected complies)
  set(passes ON)
  if(kind STREQUAL "road")
    set(expected fails)
    set(passes OFF)
  endif()
  if(NOT verdict STREQUAL expected)
    message(FATAL_ERROR "rule ${r} (${kind}): ${verdict}, expected ${expected}")
  endif()
  math(EXPR lastPoint "${points} - 1")
  set(found OFF)
  foreach(k RANGE ${lastPoint})
    string(JSON name GET "${out}" rules ${r} points ${k} name)
    string(JSON pass GET "${out}" rules ${r} points ${k} passes)
    if(NOT pass STREQUAL passes)
      message(FATAL_ERROR "${name}: passes ${pass}, expected ${passes}")
    endif()
    if(name STREQUAL closest)
      set(found ON)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "rule ${r}: the closest point ${closest} is none of its points")
  endif()
endforeach()

# A plan that passes narrowly: with its closest point's margin asked it passes, with a
# thousandth more it fails there.
run(0 ${CLI} sky-check ${rect} --layer PLAN_NARROW)
string(REGEX MATCHALL "近接点 closest [DRK][0-9]+-[0-9]+: [^\n]*差 margin \\+${figure}\n" closest "${out}")
set(least "")
foreach(line IN LISTS closest)
  string(REGEX MATCH "近接点 closest ([DRK][0-9]+-[0-9]+): [^\n]*差 margin \\+([0-9]+)\\.([0-9][0-9][0-9])" _ "${line}")
  math(EXPR thousandths "${CMAKE_MATCH_2} * 1000 + 1${CMAKE_MATCH_3} - 1000")
  if(least STREQUAL "" OR thousandths LESS least)
    set(least ${thousandths})
    set(leastPoint ${CMAKE_MATCH_1})
  endif()
endforeach()
function(points_text thousandths var)
  math(EXPR whole "${thousandths} / 1000")
  math(EXPR part "${thousandths} % 1000 + 1000")
  string(SUBSTRING "${part}" 1 3 part)
  set(${var} "${whole}.${part}" PARENT_SCOPE)
endfunction()
points_text(${least} exactly)
math(EXPR above "${least} + 1")
points_text(${above} above)
run(0 ${CLI} sky-check ${rect} --layer PLAN_NARROW --margin ${exactly})
expect_match("${out}" "余裕 margin asked ${exactly} points" "the margin asked said")
run(1 ${CLI} sky-check ${rect} --layer PLAN_NARROW --margin ${above})
expect_match("${out}" "\n  ${leastPoint}\t[^\n]*\tNG\n" "the closest point fails with a margin above its own")

# The sample site: its three roads, the adjacent land and the north, every output.
run(0 ${CLI} sky-check ${sample} -o ${WORK}/sample.dxf --svg ${WORK}/sample.svg --csv ${WORK}/sample.csv)
expect_match("${out}" "sample-site.dxf, 6 rules, [0-9]+ points" "the sample site's rules")
expect_match("${out}" "\n道路 road 3 \\(edge \\(40000, 15000\\)\\): " "the east road")
audit(${WORK}/sample.dxf "CIRCLE=[0-9]+ LINE=[0-9]+ POLYLINE=[0-9]+ TEXT=[0-9]+")
render(${WORK}/sample.svg)
labels_apart(${WORK}/sample.svg)

# Input refused before anything is computed: exit 2, one line. (The options of a case are
# separated by commas: a semicolon would split the case.)
set(bad_cases
  "a negative margin|--layer,PLAN_PASS,--margin,-0.5|--margin: the margin must be 0 to 100"
  "a margin that is no number|--layer,PLAN_PASS,--margin,nan|--margin"
  "no planned building named|--margin,0|--layer is required"
  "a planned layer the drawing lacks|--layer,PLAN_NONE|--layer PLAN_NONE: no line"
  "a margin above 100 points|--layer,PLAN_PASS,--margin,101|--margin: the margin must be 0 to 100")
foreach(case IN LISTS bad_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 what)
  list(GET parts 1 args)
  list(GET parts 2 message)
  string(REPLACE "," ";" args "${args}")
  run(2 ${CLI} sky-check ${rect} ${args})
  expect_one_line_error("${err}" "${what}")
  expect_match("${err}" "${message}" "${what}")
endforeach()
run(2 ${CLI} sky-check ${rect} --layer PLAN_PASS --csv ${SOURCE}/examples/rectangular-site.rules.json)
expect_one_line_error("${err}" "a table over the rules file")

# An output that cannot be written after the computation (here a file size limit): exit 4, never
# the 1 of 不適合, and nothing written.
run(4 bash -c "trap '' XFSZ\nulimit -f 1\nexec \"$0\" \"$@\"" ${CLI} sky-check ${rect} --layer PLAN_FAIL
    -o ${WORK}/limited.dxf --csv ${WORK}/limited.csv)
expect_match("${err}" "^zole-cli: cannot write .*limited.(dxf|csv): File too large\n$" "a write failure")
file(GLOB left ${WORK}/limited.*)
if(left)
  message(FATAL_ERROR "a failed write left files: ${left}")
endif()
