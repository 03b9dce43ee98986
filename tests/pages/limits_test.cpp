// The method limits are typed once (pages/limits.h): the legacy notes and
// column captions of the pages, which keep the old program's words, and the
// manual must name the same numbers.

#include "pages/controls.h"
#include "pages/limits.h"
#include "pages/registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace limits = brolk::pages::limits;

namespace {

// A limit as the manual writes it: decimal comma, no trailing zeros.
std::string czech(double v) {
    std::ostringstream o;
    o << v;
    std::string s = o.str();
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

std::string czech2(double v) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    o << v;
    std::string s = o.str();
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

// The manual's text: tags removed, the entities the limits use replaced.
std::string manualText() {
    std::ifstream in(BROLK_MANUAL);
    const std::string html{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c == '\n' ? ' ' : c;
    }
    for (const auto& [entity, ch] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at))
            text.replace(at, std::string(entity).size(), ch);
    return text;
}

} // namespace

TEST(Limits, TheLegacyNotesAndCaptionsNameTheLimits) {
    const std::string fr = czech(limits::kDivergentFr1);  // "35"
    const std::string bh = czech(limits::kDivergentB1H1); // "4"
    int notes = 0;
    int captions = 0;
    for (brolk::pages::PageId id : brolk::pages::kAllPages) {
        const auto& page = brolk::pages::pageControls(id);
        for (const auto& f : page.fields) {
            if (f.note.empty())
                continue;
            ++notes;
            EXPECT_TRUE(f.note == "(<=" + fr + ")" || f.note == "(<" + bh + ")") << f.note;
        }
        for (const auto& g : page.grids)
            for (const auto& h : g.headers) {
                if (h.find("Fr <=") != std::string::npos) {
                    ++captions;
                    EXPECT_EQ(h.substr(h.size() - fr.size() - 3), "<= " + fr) << h;
                }
                if (h.find("h1)<") != std::string::npos) {
                    ++captions;
                    EXPECT_EQ(h.substr(h.size() - bh.size() - 1), "<" + bh) << h;
                }
            }
    }
    EXPECT_GT(notes, 0);
    EXPECT_GT(captions, 0);
}

// The tooltips of the Fr₁ and b₁/h₁ fields and columns say up to where the
// divergent relations hold.
TEST(Limits, TheTooltipsOfTheDivergentLimitsNameThem) {
    const std::string fr = "platí do " + czech(limits::kDivergentFr1);
    const std::string bh = "(pod " + czech(limits::kDivergentB1H1) + ")";
    int seen = 0;
    for (brolk::pages::PageId id : brolk::pages::kAllPages) {
        const auto& page = brolk::pages::pageControls(id);
        for (const auto& f : page.fields) {
            if (f.note.empty())
                continue;
            ++seen;
            const std::string meaning = brolk::pages::fieldMeaning(f.name);
            EXPECT_NE(meaning.find(f.note.find("<=") != std::string::npos ? fr : bh),
                      std::string::npos)
                << f.name << ": " << meaning;
        }
        for (const auto& g : page.grids)
            for (std::size_t c = 0; c < g.headers.size(); ++c) {
                const std::string& h = g.headers[c];
                const std::string meaning =
                    brolk::pages::gridColumnMeaning(g.name, static_cast<int>(c));
                if (h.find("h1)<") != std::string::npos) {
                    ++seen;
                    EXPECT_NE(meaning.find(bh), std::string::npos) << h << ": " << meaning;
                }
                if (h.find("Fr <=") != std::string::npos && meaning.find("Fr_1") == 0) {
                    ++seen;
                    EXPECT_NE(meaning.find(fr), std::string::npos) << h << ": " << meaning;
                }
            }
    }
    EXPECT_GT(seen, 0);
}

TEST(Limits, TheManualNamesTheLimitsAsTheChecksUseThem) {
    const std::string m = manualText();
    ASSERT_FALSE(m.empty()) << BROLK_MANUAL;
    const std::string expected[] = {
        "Fr1 ≤ " + czech(limits::kDivergentFr1),
        "b1/h1 < " + czech(limits::kDivergentB1H1),
        "1 : " + czech(limits::kJetSpread) + "·Fr",
        "pod " + czech(limits::kUndular) + " vlnovitý skok",
        czech(limits::kUndular) + "–" + czech(limits::kWeak) + " slabý",
        czech(limits::kWeak) + "–" + czech(limits::kOscillating) + " kmitavý",
        czech(limits::kOscillating) + "–" + czech(limits::kStrong) + " ustálený",
        "nad " + czech(limits::kStrong) + " silný",
        czech(limits::kBaffleVelocity) + " m/s (" + czech(limits::kBaffleVelocityFtS) + " ft/s",
        czech(limits::kUsbrLength) + "·h2 pro " + czech(limits::kUsbrLengthFrom) + " ≤ Fr ≤ " +
            czech(limits::kUsbrLengthTo),
        "σ od " + czech2(limits::kSigmaLeast) + " do " + czech2(limits::kSigmaMargin),
        czech2(limits::kSigmaMargin) + " až " + czech2(limits::kSigmaUsual),
        "σ nad " + czech(limits::kSigmaHigh),
    };
    for (const std::string& e : expected)
        EXPECT_NE(m.find(e), std::string::npos) << e;
}
