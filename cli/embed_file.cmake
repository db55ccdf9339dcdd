# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=Function -P embed_file.cmake
# Writes a C++ source whose function `std::string_view zole::cli::NAME()` returns the bytes of INPUT.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT} by embed_file.cmake.\n#include <string_view>\n\nnamespace zole::cli {\nnamespace {\nconst unsigned char kBytes[] = {\n${bytes}};\n}  // namespace\n\nstd::string_view ${NAME}() { return {reinterpret_cast<const char*>(kBytes), sizeof kBytes}; }\n\n}  // namespace zole::cli\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
