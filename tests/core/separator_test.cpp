// The regional decimal separator as the C library resolves the environment.

#include "core/numbers.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace brolk::core {
namespace {

// Sets LC_ALL for one test and puts the former value back.
class Environment {
  public:
    explicit Environment(const char* lcAll) {
        if (const char* old = std::getenv("LC_ALL"))
            old_ = old, had_ = true;
        setenv("LC_ALL", lcAll, 1);
    }
    ~Environment() {
        if (had_)
            setenv("LC_ALL", old_.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

  private:
    std::string old_;
    bool had_ = false;
};

TEST(RegionalSeparator, PointUnlessTheRegionWritesAComma) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    struct Case {
        const char* lcAll;
        char separator;
    };
    // An unknown or missing locale gives the point, as the C locale does.
    const Case cases[] = {{"C", '.'}, {"POSIX", '.'}, {"C.UTF-8", '.'}, {"xx_NOWHERE.UTF-8", '.'}};
    for (const Case& c : cases) {
        Environment env(c.lcAll);
        EXPECT_EQ(regionalSeparator(), c.separator) << c.lcAll;
    }
    // The process's own locale is left as it was.
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
}

TEST(RegionalSeparator, CommaOfACzechRegion) {
    Environment env("cs_CZ.UTF-8");
    const locale_t cz = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (cz == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "the Czech locale is not installed";
    freelocale(cz);
    EXPECT_EQ(regionalSeparator(), ',');
}

} // namespace
} // namespace brolk::core
