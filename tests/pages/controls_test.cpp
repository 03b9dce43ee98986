// The control tables: every field once, the tab order, texts that must match
// the window letter for letter.

#include "pages/controls.h"
#include "pages/registry.h"
#include "pages/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brolk::pages {
namespace {

TEST(Controls, EveryEditFieldBelongsToExactlyOnePage) {
    std::map<std::string, int> seen;
    for (const PageControls& p : allPageControls()) {
        for (const FieldControl& f : p.fields) {
            ++seen[f.name];
            EXPECT_EQ(pageOf(f.name), &p) << f.name;
            EXPECT_EQ(findField(f.name), &f) << f.name;
        }
    }
    EXPECT_EQ(seen.size(), 185u);
    for (int i = 1; i <= 185; ++i) {
        const std::string name = "Edit" + std::to_string(i);
        EXPECT_EQ(seen[name], 1) << name;
    }
    EXPECT_EQ(findField("Edit186"), nullptr);
    EXPECT_EQ(findField("Edit0"), nullptr);
    EXPECT_EQ(pageOf("Nothing"), nullptr);
}

// Every registry line agrees with itself and with the control tables: the
// page's names say its kind, and the page has the controls its kind needs.
// (The window's names are the registry's; a line that contradicts its kind
// or a control that is missing is a fault, whatever a page is called.)
TEST(Controls, RegistryLines) {
    const auto& pages = allPageControls();
    ASSERT_EQ(pages.size(), kPageCount);
    std::set<std::string> ids, sheets, buttons, grids, reports;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PageControls& p = pages[i];
        const PageEntry& e = kPages[i];
        SCOPED_TRACE(p.idText);
        // The control table is the registry line's.
        EXPECT_EQ(p.id, e.id);
        EXPECT_EQ(p.id, kAllPages[i]);
        EXPECT_EQ(&pageEntry(p.id), &e);
        EXPECT_EQ(p.idText, e.idText);
        EXPECT_EQ(p.tabCaption, e.tabCaption);
        EXPECT_EQ(p.sheetName, e.sheet);
        EXPECT_EQ(p.buttonName, e.button);
        EXPECT_EQ(p.buttonCaption, e.buttonCaption);
        EXPECT_EQ(p.messageField, e.message);
        EXPECT_EQ(p.reportFile, e.report);
        EXPECT_EQ(resultGrid(p).name, e.resultGrid);
        EXPECT_EQ(&pageControls(p.id), &p);
        EXPECT_EQ(findPage(p.idText), &p);
        EXPECT_EQ(findPage(p.tabCaption), nullptr) << "a caption is not an id";
        // Names that tell one page from another are the page's alone.
        EXPECT_TRUE(ids.insert(p.idText).second);
        EXPECT_TRUE(sheets.insert(p.sheetName).second);
        EXPECT_TRUE(grids.insert(resultGrid(p).name).second);
        EXPECT_TRUE(p.sheetName.starts_with("TabSheet"));
        EXPECT_FALSE(p.buttonName.empty());

        // The kind of the page is what its id and its caption say.
        const bool computed = e.rating == Rating::Computed;
        const bool chute = e.inflow == Inflow::Chute;
        const bool divergent = e.basin == Basin::Divergent;
        const std::string kindId = std::string(computed ? "VMK" : "ZMK") + (chute ? "-SM" : "") +
                                   (divergent ? "-DV" : "-OV");
        EXPECT_TRUE(p.idText.starts_with(kindId)) << kindId; // "VMK-OV", "VMK-OV2"
        const std::string caption = p.tabCaption;
        EXPECT_EQ(computed, caption.starts_with("VMK"));
        EXPECT_EQ(!computed, caption.starts_with("ZMK"));
        EXPECT_EQ(chute, caption.find("S+M") != std::string::npos);
        EXPECT_EQ(divergent, caption.ends_with("DV"));
        EXPECT_EQ(!divergent, caption.ends_with("OV"));

        // The page has what its kind needs, and nothing of the other kinds.
        const Roles& f = roles(p.id);
        EXPECT_EQ(f.resultGrid, resultGrid(p).name);
        if (computed) {
            EXPECT_EQ(inputGrid(p), nullptr);
            EXPECT_EQ(p.rowCountField, "");
            ASSERT_NE(findField(p.messageField), nullptr);
            EXPECT_EQ(findField(p.messageField)->kind, FieldKind::Message);
            EXPECT_EQ(f.message, p.messageField);
            std::string report = "k_" + p.idText + ".txt";
            std::replace(report.begin(), report.end(), '-', '_');
            EXPECT_EQ(p.reportFile, report);
            EXPECT_TRUE(reports.insert(p.reportFile).second);
            EXPECT_FALSE(f.qmax.empty());
            EXPECT_FALSE(f.bd.empty());
            EXPECT_TRUE(f.rows.empty());
        } else {
            ASSERT_NE(inputGrid(p), nullptr);
            EXPECT_EQ(inputGrid(p)->name, e.inputGrid);
            EXPECT_EQ(f.inputGrid, e.inputGrid);
            EXPECT_TRUE(inputGrid(p)->input);
            EXPECT_TRUE(grids.insert(inputGrid(p)->name).second);
            EXPECT_EQ(p.rowCountField, f.rows);
            ASSERT_NE(findField(p.rowCountField), nullptr);
            EXPECT_EQ(findField(p.rowCountField)->reading, core::Reading::Whole);
            EXPECT_TRUE(isRowCountField(p.rowCountField));
            EXPECT_EQ(p.messageField, "");
            EXPECT_EQ(p.reportFile, "");
            EXPECT_FALSE(f.b.empty());
            EXPECT_TRUE(f.qmax.empty());
        }
        EXPECT_EQ(f.nu.empty(), !chute);
        EXPECT_EQ(f.js.empty(), !(chute && computed));
        EXPECT_EQ(f.eps.empty(), !divergent);
        EXPECT_EQ(f.structureWidth.empty(), !(computed && !chute));
        // Every control a role names is one of the page's.
        for (int q = 0; q < kInputCount; ++q) {
            const std::string& field = f[static_cast<In>(q)];
            if (!field.empty()) {
                EXPECT_EQ(pageOf(field), &p) << field;
            }
        }
    }
    // Every kind has a page.
    for (bool computed : {true, false})
        for (Inflow inflow : {Inflow::Weir, Inflow::Chute})
            for (Basin basin : {Basin::Plain, Basin::Divergent})
                EXPECT_FALSE(pagesOf({computed ? Rating::Computed : Rating::Entered, inflow, basin})
                                 .empty());
}

TEST(Controls, GridHeadersKeepTheirLeadingBlanks) {
    const std::vector<std::string> vmk = {" Q/ [m3/s]", "   hd/ [m]", "   h0/ [m]",
                                          "   h1/ [m]", "   h2/ [m]", "    d/ [m]"};
    for (const char* name : {"StringGrid1", "StringGrid4", "StringGrid5", "StringGrid6"}) {
        const GridControl* g = findGrid(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->headers, vmk) << name;
        EXPECT_EQ(g->initialRows, 19) << name;
    }
    EXPECT_EQ(findGrid("StringGrid2")->headers,
              (std::vector<std::string>{"  Q/[m3/s]", "   hd/ [m]", "   h/ [m]", "  vp/ [m/s]"}));
    EXPECT_EQ(findGrid("StringGrid7")->headers, findGrid("StringGrid2")->headers);
    EXPECT_EQ(findGrid("StringGrid9")->headers[3], "   vp/ [m/s]");
    EXPECT_EQ(findGrid("StringGrid11")->headers, findGrid("StringGrid9")->headers);
    EXPECT_EQ(findGrid("StringGrid3")->headers,
              (std::vector<std::string>{"   h1/ [m]", "   h2/ [m]", "    typ VS", "    d/ [m]",
                                        "   typ VS", "        K", "   Lv/ [m]"}));
    EXPECT_EQ(findGrid("StringGrid8")->headers,
              (std::vector<std::string>{"   h1/ [m]", "   h2/ [m]", "   Fr <= 35", "   (b/h1)<4",
                                        "    typ VS", "   d/ [m]", "   typ VS", "   Lv/ [m]"}));
    EXPECT_EQ(findGrid("StringGrid10")->headers[3], "   d/ [m]");
    EXPECT_EQ(findGrid("StringGrid12")->headers,
              (std::vector<std::string>{"   h1/ [m]", "   h2/ [m]", "   Fr <= 35", "  (b1/h1)<4",
                                        "    typ VS", "   d/ [m]", "   typ VS", "   Lp/ [m]",
                                        "   Lv/ [m]"}));
    for (int i : {2, 3, 7, 8, 9, 10, 11, 12}) {
        const std::string name = "StringGrid" + std::to_string(i);
        EXPECT_EQ(findGrid(name)->initialRows, 14) << name;
    }
    EXPECT_EQ(findGrid("StringGrid13"), nullptr);
}

TEST(Controls, DefaultTextsAndFixedFields) {
    std::map<std::string, std::string> expected;
    for (const char* n :
         {"Edit2", "Edit41", "Edit92", "Edit122", "Edit180", "Edit161", "Edit168", "Edit175",
          "Edit138", "Edit151", "Edit152", "Edit153", "Edit163", "Edit162", "Edit165", "Edit172"}) {
        expected[n] = "1.05";
    }
    for (const char* n :
         {"Edit6", "Edit47", "Edit93", "Edit123", "Edit32", "Edit158", "Edit167", "Edit174"}) {
        expected[n] = "1";
    }
    for (const char* n : {"Edit24", "Edit154", "Edit164", "Edit171"}) {
        expected[n] = "13";
    }
    expected["Edit101"] = "0";
    expected["Edit133"] = "0";
    for (const PageControls& p : allPageControls()) {
        for (const FieldControl& f : p.fields) {
            auto it = expected.find(f.name);
            EXPECT_EQ(f.defaultText, it == expected.end() ? "" : it->second) << f.name;
            const bool fixed = f.name == "Edit101" || f.name == "Edit133";
            EXPECT_EQ(f.kind == FieldKind::Fixed, fixed) << f.name;
        }
    }
}

TEST(Controls, FieldsThatReadEmptyAsZero) {
    const std::set<std::string> expected = {
        "Edit61",  "Edit62",  "Edit63",  "Edit64",  "Edit65",  "Edit66",  "Edit67",  "Edit68",
        "Edit69",  "Edit70",  "Edit78",  "Edit79",  "Edit80",  "Edit81",  "Edit82",  "Edit83",
        "Edit84",  "Edit85",  "Edit86",  "Edit87",  "Edit60",  "Edit45",  "Edit105", "Edit106",
        "Edit124", "Edit125", "Edit136", "Edit137", "Edit159", "Edit160", "Edit166", "Edit169",
        "Edit173", "Edit176", "Edit178", "Edit179"};
    std::set<std::string> optional;
    for (const PageControls& p : allPageControls()) {
        for (const FieldControl& f : p.fields) {
            if (f.kind == FieldKind::Input && f.reading == core::Reading::Optional) {
                optional.insert(f.name);
            }
        }
    }
    EXPECT_EQ(optional, expected);
}

TEST(Controls, OutputFieldsOfEachPage) {
    const std::map<PageId, std::set<std::string>> expected = {
        {PageId::VmkOv,
         {"Edit71", "Edit5", "Edit8", "Edit30", "Edit11", "Edit12", "Edit14", "Edit20", "Edit27",
          "Edit22", "Edit10", "Edit28"}},
        {PageId::VmkDv,
         {"Edit88", "Edit49", "Edit50", "Edit51", "Edit52", "Edit53", "Edit54", "Edit104",
          "Edit107", "Edit55", "Edit56", "Edit57", "Edit59"}},
        {PageId::VmkSmOv,
         {"Edit108", "Edit109", "Edit110", "Edit111", "Edit112", "Edit113", "Edit114", "Edit115",
          "Edit116", "Edit117", "Edit118"}},
        {PageId::VmkSmDv,
         {"Edit139", "Edit140", "Edit141", "Edit142", "Edit143", "Edit144", "Edit145", "Edit146",
          "Edit147", "Edit148", "Edit149", "Edit181", "Edit150"}},
        {PageId::ZmkOv, {}},
        {PageId::ZmkDv, {}},
        {PageId::ZmkSmOv, {}},
        {PageId::ZmkSmDv, {}},
    };
    for (const PageControls& p : allPageControls()) {
        std::set<std::string> outputs;
        for (const FieldControl& f : p.fields) {
            if (f.kind == FieldKind::Output)
                outputs.insert(f.name);
        }
        EXPECT_EQ(outputs, expected.at(p.id)) << p.idText;
    }
}

TEST(Controls, LabelsUnitsAndNotes) {
    struct Row {
        const char* name;
        const char* symbol;
        const char* unit;
        const char* note;
    };
    const Row rows[] = {
        {"Edit9", "Q<sub>min</sub>", "m³/s", ""},
        {"Edit138", "σ", "", ""},
        {"Edit62", "ζ<sub>1</sub>", "", ""},
        {"Edit69", "n<sub>k5</sub>", "", ""},
        {"Edit72", "m=", "", ""},
        {"Edit75", "t=", "m", ""},
        {"Edit30", "v<sub>0</sub>", "m/s", ""},
        {"Edit14", "TYP<sub>0</sub>", "", ""},
        {"Edit60", "ε", "rad", ""},
        {"Edit105", "ν", "rad", ""},
        {"Edit104", "Fr<sub>1</sub>", "", "(<=35)"},
        {"Edit146", "b<sub>1</sub>/h<sub>1</sub>", "", "(<4)"},
        {"Edit181", "L<sub>p</sub>", "m", ""},
        {"Edit28", "L<sub>v</sub>", "m", ""},
        {"Edit22", "Q<sub>n</sub>", "m³/s", ""},
        {"Edit100", "J<sub>s</sub>", "", ""},
        {"Edit101", "m<sub>h</sub>", "", ""},
        {"Edit31", "φ", "", ""},
        {"Edit171", "Poc. radku", "", ""},
        {"Edit182", "", "", ""},
    };
    for (const Row& r : rows) {
        const FieldControl* f = findField(r.name);
        ASSERT_NE(f, nullptr) << r.name;
        EXPECT_EQ(f->symbol, r.symbol) << r.name;
        EXPECT_EQ(f->unit, r.unit) << r.name;
        EXPECT_EQ(f->note, r.note) << r.name;
    }
}

TEST(Controls, RadioGroupsOfTheWeirPages) {
    const RadioControl* r1 = findRadio("RadioGroup1");
    const RadioControl* r2 = findRadio("RadioGroup2");
    ASSERT_NE(r1, nullptr);
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(pageOf("RadioGroup1"), &pageControls(PageId::VmkOv));
    EXPECT_EQ(pageOf("RadioGroup2"), &pageControls(PageId::VmkDv));
    EXPECT_EQ(r1->caption, "Soucinitel prepadu");
    EXPECT_EQ(r2->caption, "Prepadový soucinitel");
    EXPECT_EQ(r1->item2Field, "Edit72");
    EXPECT_EQ(r1->item3Field, "Edit73");
    EXPECT_EQ(r2->item2Field, "Edit74");
    EXPECT_EQ(r2->item3Field, "Edit75");
    const std::string given = "zadan jako:" + std::string(69, ' ') + "m=";
    const std::string thickness = "dle prepadove vysky; tloustka prelivne konstrukce:        t=";
    EXPECT_EQ(r1->items, (std::vector<std::string>{"dle Smetany", "dle Scimemiho", given,
                                                   thickness + std::string(16, ' ') + "m"}));
    // The fourth item of RadioGroup2 has one blank less before its unit.
    EXPECT_EQ(r2->items, (std::vector<std::string>{"dle Smetany", "dle Scimemiho", given,
                                                   thickness + std::string(15, ' ') + "m"}));
    for (const PageControls& p : allPageControls()) {
        const bool weir = p.id == PageId::VmkOv || p.id == PageId::VmkDv;
        EXPECT_EQ(p.radios.size(), weir ? 1u : 0u) << p.idText;
    }
}

} // namespace
} // namespace brolk::pages
