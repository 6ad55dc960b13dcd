// The program's name and version, as the start and end of a run and
// --version show them.
#pragma once

#include <string_view>

// Printed on standard output at start, at the end and in every fatal error
// report.
inline constexpr std::string_view BannerLine =
    "PRISM ][ V1.1  (C) 1996 Wanderlee/Kelp Productions";

// What "--version" prints: the version the title band shows (V1.10; the
// banner line keeps its own older "V1.1").
inline constexpr std::string_view VersionLine = "prism V1.10\n";
