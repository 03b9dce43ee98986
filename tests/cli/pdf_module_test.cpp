// Where brolk-cli looks for its PDF module: the installation's private
// library folder and its own folder, never the current folder.

#include "cli/cli.h"
#include "cli/pdf.h"

#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using brolk::cli::kPdfModuleFolder;
using brolk::cli::pdfModuleFolders;

TEST(PdfModule, LooksInTheInstallationAndBesideTheProgramOnly) {
    const fs::path installed = kPdfModuleFolder;
    const std::vector<std::string> folders = pdfModuleFolders("/opt/brolk/bin/brolk-cli");
    if (installed.is_absolute()) {
        EXPECT_EQ(folders, (std::vector<std::string>{installed.string(), "/opt/brolk/bin"}));
        EXPECT_EQ(pdfModuleFolders(""), std::vector<std::string>{installed.string()});
    } else {
        EXPECT_EQ(installed, "../lib/brolk") << "the layout of the package and of cmake --install";
        EXPECT_EQ(folders, (std::vector<std::string>{"/opt/brolk/lib/brolk", "/opt/brolk/bin"}));
        // Where the program lies is not known: nowhere, rather than ".".
        EXPECT_TRUE(pdfModuleFolders("").empty());
        EXPECT_TRUE(pdfModuleFolders("brolk-cli").empty());
    }
}

// A module planted in the folder where a batch runs is not loaded (it would
// be run): the test program has no module beside it, so --pdf fails, and
// says where it looked.
TEST(PdfModule, AModuleInTheCurrentFolderIsNotLoaded) {
    brolk::testing::TempDir dir("brolk-pdf-module");
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    brolk::testing::writeBytes(brolk::cli::kPdfModuleName, "\x7F"
                                                           "ELF planted");
    std::ostringstream out, err;
    const int code = brolk::cli::runCli({"--set", "Edit26=5", "--set", "Edit29=2", "--set",
                                         "Edit31=0.95", "--pdf", "r.pdf", "ZMK-OV"},
                                        out, err, '.');
    fs::current_path(old);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.str().find("PDF nelze vytvořit: modul brolk-cli-pdf.so není nainstalován"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(err.str().find(dir.path().string()), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dir.path() / "r.pdf"));
}
