# Headers parsed once per target instead of once per file: GoogleTest in every test file, CLI11
# in every subcommand of zole-cli, Qt Widgets in the window and its tests. They are the heaviest
# part of those files' compile time. The debug preset builds without them
# (CMAKE_DISABLE_PRECOMPILE_HEADERS), so that a file that misses an include still fails there.
set(ZOLE_PCH_STD <algorithm> <cmath> <filesystem> <functional> <map> <memory> <optional> <string>
    <vector>)
set(ZOLE_PCH_TESTS <gtest/gtest.h> ${ZOLE_PCH_STD})
set(ZOLE_PCH_CLI <CLI/CLI.hpp> ${ZOLE_PCH_STD})
set(ZOLE_PCH_QT <QtWidgets/QtWidgets> ${ZOLE_PCH_STD})
