# scripts/deb-src-entries on apt source files as machines have them: the source entries are the
# machine's own binary entries of its release with the source type, whatever mirror they name,
# in the format of the file they come from; other releases' and disabled entries are left out.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

file(WRITE ${WORK}/mirror.sources [=[
Types: deb
# a note kept by the mirror's tool
URIs: http://mirror.example.jp/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://mirror.example.jp/debian-security
Suites: bookworm-security trixie-security
Components: main
Architectures: amd64
  i386

Types: deb
URIs: https://vendor.example.com/node
Suites: nodistro
Components: main

Types: deb
Enabled: no
URIs: http://off.example.org/debian
Suites: bookworm
Components: main
]=])
file(WRITE ${WORK}/second.sources "Types: deb\nURIs: http://second.example/debian\nSuites: bookworm-backports\nComponents: main\n")
file(WRITE ${WORK}/sources.list [=[
# deb http://commented.example/debian bookworm main
deb http://ftp.example.ac.jp/debian bookworm main contrib non-free-firmware
  deb [arch=amd64 signed-by=/etc/apt/keyrings/x.gpg] http://ftp.example.ac.jp/debian bookworm-updates main # updates
deb-src http://src.example/debian bookworm main
deb https://packages.example.com/apt cloud-sdk-bookworm main
deb http://old.example/debian bullseye main
]=])

function(entries format expected)
  execute_process(COMMAND bash ${SCRIPT} ${format} bookworm ${WORK}/mirror.sources ${WORK}/second.sources
                          ${WORK}/sources.list ${WORK}/missing.list
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "deb-src-entries ${format}: exit ${code}\n${err}")
  endif()
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "deb-src-entries ${format}:\n${out}\nexpected:\n${expected}")
  endif()
endfunction()

entries(list [=[
deb-src http://ftp.example.ac.jp/debian bookworm main contrib non-free-firmware
deb-src [arch=amd64 signed-by=/etc/apt/keyrings/x.gpg] http://ftp.example.ac.jp/debian bookworm-updates main
]=])
entries(sources [=[
Types: deb-src
URIs: http://mirror.example.jp/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://mirror.example.jp/debian-security
Suites: bookworm-security
Components: main
Architectures: amd64
  i386

Types: deb-src
URIs: http://second.example/debian
Suites: bookworm-backports
Components: main
]=])

# The script that uses it names no archive of its own.
get_filename_component(scripts ${SCRIPT} DIRECTORY)
file(READ ${scripts}/windows-qt recipe)
if(recipe MATCHES "URIs:|https?://")
  message(FATAL_ERROR "scripts/windows-qt names an archive")
endif()
