# zole-cli sky-points and conforming, as a user runs them: a rectangular site on one road and
# the sample site on two roads and its corner cut, with the rules files of examples/; the text,
# the JSON the issue spells out, the drawings (opened by ezdxf) and the pictures; rules files a
# user can get wrong, refused with exit 2 naming the entry.
include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(rect ${SOURCE}/examples/rectangular-site.dxf --site-layer SITE --rules ${SOURCE}/examples/rectangular-site.rules.json)
set(sample ${SOURCE}/examples/sample-site.dxf --site-layer 敷地境界線 --rules ${SOURCE}/examples/sample-site.rules.json)

# The rectangle: 8 road points 6 m south, 3 + 4 + 3 adjacent-land points 16 m out, 11 north points.
run(0 ${CLI} sky-points ${rect} -o ${WORK}/rect-points.dxf --svg ${WORK}/rect-points.svg)
expect_match("${out}" "道路 road 1 \\(edge \\(10000, 0\\)\\): 8 points at most 3 m apart on the line \\(0, -6000\\) – \\(20000, -6000\\), height 0 m"
             "the road's points")
expect_match("${out}" "\n  D1-8\t20000.0\t-6000.0\t0.0\n" "the last road point")
expect_match("${out}" "北側 north 1 \\(edge \\(10000, 15000\\)\\): 11 points at most 2 m apart" "the north points")
expect_match("${out}" "\n  - road: the opposite side line [^\n]*回り込み" "the reading at corners named")
audit(${WORK}/rect-points.dxf "CIRCLE=29 LINE=5 TEXT=29")
render(${WORK}/rect-points.svg)

run(0 ${CLI} sky-points ${rect} --json)
expect_match("${out}" "^{\"rules\": \\[{\"rule\": \"road\", \"edge\": \\[10000, 0\\], \"points\": \\[{\"name\": \"D1-1\", \"x\": 0, \"y\": -6000, \"z\": 0}, {\"name\": \"D1-2\", \"x\": 2857.14285714286, \"y\": -6000, \"z\": 0}, "
             "sky-points --json")
expect_match("${out}" "{\"rule\": \"neighbour\", \"edge\": \\[20000, 7500\\], \"points\": \\[{\"name\": \"R1-1\", \"x\": 36000, \"y\": 0, \"z\": 0}, {\"name\": \"R1-2\", \"x\": 36000, \"y\": 7500, \"z\": 0}, {\"name\": \"R1-3\", \"x\": 36000, \"y\": 15000, \"z\": 0}\\]}"
             "the east side's points in the JSON")
expect_match("${out}" "{\"rule\": \"north\", \"edge\": \\[10000, 15000\\], \"points\": \\[{\"name\": \"K1-1\", \"x\": 20000, \"y\": 23000, \"z\": 0}, "
             "the north points in the JSON")
expect_match("${out}" "\\]}\\]}\n$" "the JSON ends")

# The conforming buildings: the road's, the adjacent land's and the north's, each on its layer.
run(0 ${CLI} conforming ${rect} -o ${WORK}/rect-conforming.dxf)
expect_match("${out}" "道路1 on ZOLE_TEKIGO_DOURO1: [0-9]+ faces, up to 25.00 m\n" "the road's building: 1.25 x (6 + 14) m at the range")
expect_match("${out}" "北側 on ZOLE_TEKIGO_KITA: [0-9]+ faces, up to 28.75 m\n" "the north building: 10 + 1.25 x 15 m")
audit(${WORK}/rect-conforming.dxf "3DFACE=[0-9]+")
read_lines(${WORK}/rect-conforming.dxf dxf)
foreach(layer ZOLE_TEKIGO_DOURO1 ZOLE_TEKIGO_RINCHI ZOLE_TEKIGO_KITA)
  expect_match("${dxf}" "3DFACE\n  8\n${layer}\n" "faces on ${layer}")
endforeach()

# The sample site: the south road, its corner cut and the east road, each with its own building.
run(0 ${CLI} sky-points ${sample} --north 90 -o ${WORK}/sample-points.dxf --svg ${WORK}/sample-points.svg)
expect_match("${out}" "道路 road 3 \\(edge \\(40000, 15000\\)\\)" "the east road")
expect_match("${out}" "\n  - [^\n]*第132条" "the two-roads rule, not applied, named among the readings")
render(${WORK}/sample-points.svg)
run(0 ${CLI} conforming ${sample} -o ${WORK}/sample-conforming.dxf)
expect_match("${out}" "適合建築物 conforming buildings: 5\n" "three roads, the adjacent land and the north")
audit(${WORK}/sample-conforming.dxf "3DFACE=[0-9]+")

# Rules files a user can get wrong: exit 2, one line naming the entry.
set(bad_cases
  "unknown|{\"zone\": {\"use\": \"商業地域\", \"far_percent\": 400}, \"edges\": [{\"at\": [10000, 0], \"kind\": \"road\", \"widht_m\": 6}]}|edges\\[0\\]\\.widht_m: unknown key"
  "far|{\"zone\": {\"use\": \"商業地域\", \"far_percent\": 400}, \"edges\": [{\"at\": [10000, -9000], \"kind\": \"road\", \"width_m\": 6}]}|edges\\[0\\]\\.at: \\(10000, -9000\\) lies 9000 drawing units"
  "negative|{\"zone\": {\"use\": \"商業地域\", \"far_percent\": 400}, \"edges\": [{\"at\": [10000, 0], \"kind\": \"road\", \"width_m\": -4}]}|edges\\[0\\]\\.width_m: must be greater than 0"
  "broken|{\"zone\": |the rules file is not JSON")
foreach(case IN LISTS bad_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 json)
  list(GET parts 2 message)
  file(WRITE ${WORK}/${name}.json "${json}")
  run(2 ${CLI} sky-points ${SOURCE}/examples/rectangular-site.dxf --site-layer SITE --rules ${WORK}/${name}.json)
  expect_one_line_error("${err}" "${name}")
  expect_match("${err}" "${name}.json: ${message}" "the refusal of ${name}")
endforeach()

# An output that is one of the inputs is refused before anything is computed.
run(2 ${CLI} conforming ${rect} -o ${SOURCE}/examples/rectangular-site.rules.json)
expect_one_line_error("${err}" "an output over the rules file")
