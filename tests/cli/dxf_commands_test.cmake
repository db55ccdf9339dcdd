# zole-cli info and segments as a user runs them: exit codes, errors naming the file and line,
# and the drawing segments writes.
include(${CMAKE_CURRENT_LIST_DIR}/cli_helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

run(0 ${CLI} info ${FIXTURES}/fess-testdata__autocad_R12_LT2.dxf)
expect_match("${out}" "version +AC1009\n" "output")
expect_match("${out}" "code page +cp932\n" "output")
expect_match("${out}" "DxfPolylines +15\n" "output")
run(0 ${CLI} info --json ${FIXTURES}/fess-testdata__autocad_2007.dxf)
expect_match("${out}" "\"codepage\": \"UTF-8\"" "output")
expect_match("${out}" "\"DxfVertices\": 66," "output")

run(2 ${CLI} info ${WORK}/missing.dxf)
expect_match("${err}" "missing.dxf: no such file" "error")
file(WRITE ${WORK}/bad.dxf "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1,5\n")
run(2 ${CLI} info ${WORK}/bad.dxf)
expect_match("${err}" "bad.dxf:7: .*7 :  10 / 8 : 1,5" "error")
run(2 ${CLI} segments ${WORK}/bad.dxf)

run(0 ${CLI} segments ${FIXTURES}/ezdxf__POLI-ALL210_12.DXF)
expect_match("${out}" "^2074 building edges\n" "output")
# A layer that holds nothing is a mistyped layer, not an empty drawing.
run(2 ${CLI} segments ${FIXTURES}/ezdxf__POLI-ALL210_12.DXF --layer NONE)
expect_match("${err}" "--layer NONE: no line, polyline, circle, arc or ellipse on this layer" "error")

file(WRITE ${WORK}/box.dxf "  0\nSECTION\n  2\nENTITIES\n"
  "  0\nLINE\n  8\nA\n 39\n3000\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n"
  "  0\nLINE\n  8\nB\n 10\n0\n 20\n0\n 11\n0\n 21\n10\n  0\nENDSEC\n  0\nEOF\n")
run(0 ${CLI} segments ${WORK}/box.dxf --layer A -o ${WORK}/edges.dxf)
expect_match("${out}" "^4 building edges\nx 0 .. 10\ny 0 .. 0\nz 0 .. 3000\n" "output")
# file(READ) drops carriage returns; the hex form shows them.
file(READ ${WORK}/edges.dxf drawing)
expect_match("${drawing}" "^  0\nSECTION\n  2\nHEADER\n" "output")
expect_match("${drawing}" " 30\n3000\n 11\n10\n 21\n0\n 31\n3000\n" "output")
file(READ ${WORK}/edges.dxf bytes HEX)
expect_match("${bytes}" "^2020300d0a53454354494f4e0d0a" "output")   # "  0\r\nSECTION\r\n"
expect_match("${bytes}" "2020300d0a454f460d0a$" "output")          # "  0\r\nEOF\r\n"
# An output that cannot be made is refused before anything is read or computed.
run(2 ${CLI} segments ${WORK}/box.dxf -o ${WORK}/no/such/dir/edges.dxf)
expect_match("${err}" "cannot write .*edges.dxf: No such file or directory; nothing was computed" "error")

# Names the CAD wrote as \U+XXXX escapes (a code page that lacks them) are the names themselves.
set(utf8_header "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  0\nENDSEC\n")
file(WRITE ${WORK}/escaped.dxf "  0\nSECTION\n  2\nENTITIES\n"
  "  0\nLINE\n  8\n\\U+8A08\\U+753B\\U+5EFA\\U+7269\n 39\n3000\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n  0\nENDSEC\n  0\nEOF\n")
run(0 ${CLI} segments ${WORK}/escaped.dxf --layer 計画建物)
expect_match("${out}" "^4 building edges\n" "a layer written as escapes")

# A building drawn as a block counts where its reference places it: turned a quarter, twice as
# large (the wall 6 m high), on the reference's layer; a reference to a missing block is named.
file(WRITE ${WORK}/blocks.dxf "${utf8_header}"
  "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\n棟\n 10\n0\n 20\n0\n 30\n0\n"
  "  0\nLINE\n  8\n0\n 39\n3000\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n  0\nENDBLK\n  0\nENDSEC\n"
  "  0\nSECTION\n  2\nENTITIES\n"
  "  0\nINSERT\n  8\n計画建物\n  2\n棟\n 10\n100\n 20\n200\n 30\n0\n 41\n2\n 42\n2\n 43\n2\n 50\n90\n"
  "  0\nINSERT\n  8\n計画建物\n  2\n無い\n 10\n0\n 20\n0\n 30\n0\n  0\nENDSEC\n  0\nEOF\n")
run(3 ${CLI} segments ${WORK}/blocks.dxf --layer 計画建物)
expect_match("${out}" "^4 building edges\nx 100 .. 100\ny 200 .. 220\nz 0 .. 6000\n" "a block reference placed")
expect_match("${err}" "zole-cli: INSERT of block 無い on layer 計画建物 \\(1\\): no such block; not computed\n"
             "a reference that cannot be placed")
