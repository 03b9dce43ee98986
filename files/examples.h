#pragma once
// The example projects installed with the program: one project file for
// each kind of structure and basin, with inputs for the VMK and the ZMK page
// of that kind. They lie in the source tree under examples/, are installed
// to share/brolk/examples and copied beside the build's programs in the same
// place relative to them.

#include "pages/registry.h"

#include <vector>

namespace brolk::files {

struct ExampleProject {
    const char* file;  // "preliv-ov.txt"
    const char* title; // "Přeliv, obyčejný vývar"
    pages::Inflow inflow;
    pages::Basin basin;
};

inline constexpr ExampleProject kExamples[] = {
    {"preliv-ov.txt", "Přeliv, obyčejný vývar", pages::Inflow::Weir, pages::Basin::Plain},
    {"preliv-dv.txt", "Přeliv, divergentní vývar", pages::Inflow::Weir, pages::Basin::Divergent},
    {"skluz-ov.txt", "Skluz s můstkem, obyčejný vývar", pages::Inflow::Chute, pages::Basin::Plain},
    {"skluz-dv.txt", "Skluz s můstkem, divergentní vývar", pages::Inflow::Chute,
     pages::Basin::Divergent},
};

// The folder of the examples relative to the folder of the programs.
inline constexpr const char* kExamplesFolder = "../share/brolk/examples";

// The pages an example fills: the VMK and the ZMK page of its kind.
inline std::vector<pages::PageId> examplePages(const ExampleProject& e) {
    return pages::pagesOf({{}, e.inflow, e.basin});
}

} // namespace brolk::files
