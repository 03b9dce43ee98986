#pragma once
// What a page run that met a hostile input may end with: an error that names
// the control the user changed, or one that names an arithmetic fault or a
// refusal of the page, which no single control can be blamed for.

#include "core/divergent.h"
#include "core/numbers.h"
#include "pages/controls.h"
#include "pages/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brolk::testing {

// A control as --set names it: "Edit9" or "StringGrid2:COL:ROW".
struct Control {
    std::string name;
    int col = -1;
    int row = -1;
};

inline Control controlNamed(const std::string& setName) {
    Control c;
    const auto colon = setName.find(':');
    c.name = setName.substr(0, colon);
    if (colon != std::string::npos) {
        const auto colon2 = setName.find(':', colon + 1);
        c.col = std::stoi(setName.substr(colon + 1, colon2 - colon - 1));
        c.row = std::stoi(setName.substr(colon2 + 1));
    }
    return c;
}

// The error begins with the title of one of `changed` ("VMK-OV, Q_max: …",
// "ZMK-OV, řádek 3, Q/[m3/s]: …").
inline bool namesAControl(const std::string& error, const std::vector<Control>& changed) {
    for (const Control& c : changed)
        if (error.rfind(pages::controlTitle(c.name, c.col, c.row) + ": ", 0) == 0)
            return true;
    return false;
}

// The error is an arithmetic fault, named with the page and where the run
// met it ("VMK-OV, výška přepadu, Q = 10.0 m³/s (řádek 5): Dělení nulou."),
// or a refusal of the whole run.
inline bool namesAFault(const std::string& error) {
    std::vector<std::string> faults;
    using core::Fault;
    using core::Op;
    for (Fault f : {Fault::DivisionByZero, Fault::SqrtOfNegative, Fault::LogOfNonPositive,
                    Fault::Overflow, Fault::SigmaTooLarge})
        faults.push_back(pages::faultText(core::CalcError(f)));
    for (Op op : {Op::Unnamed, Op::Sum, Op::Difference, Op::Product, Op::Quotient, Op::SquareRoot,
                  Op::Logarithm, Op::Exponential, Op::Sine, Op::Cosine})
        faults.push_back(pages::faultText(core::CalcError(Fault::Invalid, op)));
    bool onPage = false;
    for (const pages::PageControls& p : pages::allPageControls())
        onPage = onPage || (error.rfind(p.idText, 0) == 0 && error.size() > p.idText.size() &&
                            (error[p.idText.size()] == ',' || error[p.idText.size()] == ':'));
    for (const std::string& f : faults)
        if (onPage && error.size() >= f.size() + 2 &&
            error.compare(error.size() - f.size() - 2, std::string::npos, ": " + f) == 0)
            return true;
    // The discharge series of a VMK page and a row count beyond every table.
    for (const char* refusal : {"Průtok se přičtením kroku Qp nezvětšuje", "Počet řádků "})
        if (error.rfind(refusal, 0) == 0)
            return true;
    return false;
}

// A contraction count or coefficient of a weir page, which the page empties
// when its weir has no side contraction: the one input a run writes.
inline bool isContractionField(const pages::Roles& roles, const std::string& field) {
    return std::count(std::begin(roles.nk), std::end(roles.nk), field) +
               std::count(std::begin(roles.zeta), std::end(roles.zeta), field) >
           0;
}

// "VMKSMOV" for a test over the pages.
inline std::string pageTestName(const ::testing::TestParamInfo<pages::PageId>& info) {
    std::string name = pages::pageControls(info.param).idText;
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}

} // namespace brolk::testing
