// Where brolk-cli looks for its PDF module: the installed brolk-cli in the
// installation's private library folder, the one of the build tree beside
// itself; never the current folder or a folder relative to a copy. And only a
// module that nobody but root or the user can have put there.

#include "cli/cli.h"
#include "cli/pdf.h"

#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using brolk::cli::kBuildTreeFolder;
using brolk::cli::kInstalledBinFolder;
using brolk::cli::kPdfModuleFolder;
using brolk::cli::pdfModulePath;
using brolk::cli::untrustedModule;

namespace {

constexpr uid_t kOtherUser = 4242;

// Files and folders made "another user's" for the module's owner check.
std::set<std::string>& foreign() {
    static std::set<std::string> paths;
    return paths;
}
uid_t ownerOf(const std::string& path, uid_t seen) {
    return foreign().count(fs::path(path).lexically_normal().string()) ? kOtherUser : seen;
}

struct ForeignOwners {
    ForeignOwners() { previous = brolk::cli::setModuleOwnerCheck(&ownerOf); }
    ~ForeignOwners() {
        brolk::cli::setModuleOwnerCheck(previous);
        foreign().clear();
    }
    brolk::cli::ModuleOwnerCheck previous = nullptr;
};

} // namespace

TEST(PdfModule, OnlyTheInstalledProgramAndTheBuildTreeHaveAModule) {
    ASSERT_TRUE(fs::path(kInstalledBinFolder).is_absolute());
    ASSERT_TRUE(fs::path(kPdfModuleFolder).is_absolute());
    std::string module;
    EXPECT_EQ(pdfModulePath((fs::path(kInstalledBinFolder) / "brolk-cli").string(), module),
              std::nullopt);
    EXPECT_EQ(module, (fs::path(kPdfModuleFolder) / brolk::cli::kPdfModuleName).string());
    module.clear();
    EXPECT_EQ(pdfModulePath("/usr/bin/brolk-cli", module), std::nullopt);
    EXPECT_EQ(module, "/usr/lib/brolk/pdf/brolk-cli-pdf.so") << "where the package puts it";
    module.clear();
    EXPECT_EQ(pdfModulePath((fs::path(kBuildTreeFolder) / "brolk-cli").string(), module),
              std::nullopt);
    EXPECT_EQ(module, (fs::path(kBuildTreeFolder) / brolk::cli::kPdfModuleName).string());
    // A copy started from /tmp/x would find /tmp/lib/brolk: no module at all.
    for (const char* copy : {"/tmp/x/brolk-cli", "/opt/brolk/bin/brolk-cli", "", "brolk-cli"}) {
        module.clear();
        const auto err = pdfModulePath(copy, module);
        ASSERT_TRUE(err.has_value()) << copy;
        EXPECT_NE(err->find("PDF nelze vytvořit"), std::string::npos) << *err;
        EXPECT_TRUE(module.empty()) << copy;
    }
}

// A module planted by another user, or in a folder others may write to, is
// not loaded; the refusal names the path and the reason.
TEST(PdfModule, AModuleOthersCouldHavePutThereIsRefused) {
    // The module of the build tree passes: root's or the user's, 0755 folders.
    const std::string built = (fs::path(kBuildTreeFolder) / brolk::cli::kPdfModuleName).string();
    if (fs::exists(built)) {
        EXPECT_EQ(untrustedModule(built), std::nullopt);
    }

    brolk::testing::TempDir tmp("brolk-pdf-planted");
    // A folder of the test's own below the build tree, writable by the user alone.
    const fs::path own = fs::path(kBuildTreeFolder) / "planted-module-test";
    fs::remove_all(own);
    fs::create_directories(own / "lib");
    const fs::path module = own / "lib" / brolk::cli::kPdfModuleName;
    brolk::testing::writeBytes(module, "\x7F"
                                       "ELF planted");
    ::chmod(module.c_str(), 0755);
    ::chmod(own.c_str(), 0755);
    ::chmod((own / "lib").c_str(), 0755);
    EXPECT_EQ(untrustedModule(module.string()), std::nullopt);

    struct Case {
        const char* what;
        std::function<void()> plant;
        std::string reason;
    };
    ForeignOwners owners;
    const Case cases[] = {
        {"the module another user's", [&] { foreign().insert(module.string()); },
         "soubor patří jinému uživateli (4242)"},
        {"a folder above another user's", [&] { foreign().insert(own.string()); },
         "složka " + own.string() + " patří jinému uživateli (4242)"},
        {"the module writable by the group", [&] { ::chmod(module.c_str(), 0775); },
         "soubor je zapisovatelný i pro jiné uživatele"},
        {"a folder above writable by all", [&] { ::chmod((own / "lib").c_str(), 0777); },
         "složka " + (own / "lib").string() + " je zapisovatelný i pro jiné uživatele"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        const auto err = untrustedModule(module.string());
        ASSERT_TRUE(err.has_value());
        EXPECT_NE(err->find("modul " + module.string() + " se nenačte"), std::string::npos) << *err;
        EXPECT_NE(err->find(c.reason), std::string::npos) << *err;
        foreign().clear();
        ::chmod(module.c_str(), 0755);
        ::chmod((own / "lib").c_str(), 0755);
    }
    // In the system's temporary folder, open to all, no module passes.
    const fs::path inTmp = tmp.path() / brolk::cli::kPdfModuleName;
    brolk::testing::writeBytes(inTmp, "planted");
    ::chmod(inTmp.c_str(), 0755);
    ::chmod(tmp.path().c_str(), 0755);
    const auto err = untrustedModule(inTmp.string());
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("je zapisovatelný i pro jiné uživatele"), std::string::npos) << *err;
    fs::remove_all(own);
}

// A module planted in the folder where a batch runs is not loaded (it would
// be run): the test program is neither the installed brolk-cli nor the one
// of the build tree, so --pdf fails and says so.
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
    EXPECT_NE(err.str().find("není nainstalovaný brolk-cli"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find(dir.path().string()), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dir.path() / "r.pdf"));
}
