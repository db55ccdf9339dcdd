# zole-cli info and segments as a user runs them: exit codes, errors naming the file and line,
# and the drawing segments writes.
function(run expected_code)
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "zole-cli ${ARGN}: exit ${code}, expected ${expected_code}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "expected to match '${pattern}':\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

run(0 info ${FIXTURES}/fess-testdata__autocad_R12_LT2.dxf)
expect("${out}" "version +AC1009\n")
expect("${out}" "code page +cp932\n")
expect("${out}" "DxfPolylines +15\n")
run(0 info --json ${FIXTURES}/fess-testdata__autocad_2007.dxf)
expect("${out}" "\"codepage\": \"UTF-8\"")
expect("${out}" "\"DxfVertices\": 66,")

run(2 info ${WORK}/missing.dxf)
expect("${err}" "missing.dxf: no such file")
file(WRITE ${WORK}/bad.dxf "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1,5\n")
run(2 info ${WORK}/bad.dxf)
expect("${err}" "bad.dxf:7: .*7 :  10 / 8 : 1,5")
run(2 segments ${WORK}/bad.dxf)

run(0 segments ${FIXTURES}/ezdxf__POLI-ALL210_12.DXF)
expect("${out}" "^2074 building edges\n")
run(0 segments ${FIXTURES}/ezdxf__POLI-ALL210_12.DXF --layer NONE)
expect("${out}" "^0 building edges\n")

file(WRITE ${WORK}/box.dxf "  0\nSECTION\n  2\nENTITIES\n"
  "  0\nLINE\n  8\nA\n 39\n3000\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n"
  "  0\nLINE\n  8\nB\n 10\n0\n 20\n0\n 11\n0\n 21\n10\n  0\nENDSEC\n  0\nEOF\n")
run(0 segments ${WORK}/box.dxf --layer A -o ${WORK}/edges.dxf)
expect("${out}" "^4 building edges\nx 0 .. 10\ny 0 .. 0\nz 0 .. 3000\n")
# file(READ) drops carriage returns; the hex form shows them.
file(READ ${WORK}/edges.dxf drawing)
expect("${drawing}" "^  0\nSECTION\n  2\nHEADER\n")
expect("${drawing}" " 30\n3000\n 11\n10\n 21\n0\n 31\n3000\n")
file(READ ${WORK}/edges.dxf bytes HEX)
expect("${bytes}" "^2020300d0a53454354494f4e0d0a")   # "  0\r\nSECTION\r\n"
expect("${bytes}" "2020300d0a454f460d0a$")          # "  0\r\nEOF\r\n"
run(1 segments ${WORK}/box.dxf -o ${WORK}/no/such/dir/edges.dxf)
expect("${err}" "edges.dxf")
