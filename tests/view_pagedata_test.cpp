// view_pagedata_test.cpp: the page of an episode and the data it embeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "planedecode.h"
#include "view.h"
#include "viewgame.h"

using nlohmann::json;

namespace {

// ---------------------------------------------------------------- the page

// The data script of a page, parsed.
json dataOf(const std::string& page) {
    const std::string open = "<script type=\"application/json\" id=\"planscan-data\">";
    size_t from = page.find(open);
    size_t to = page.find("</script>", from);
    EXPECT_NE(from, std::string::npos);
    std::string text = page.substr(from + open.size(), to - from - open.size());
    return json::parse(text);
}

TEST(Page, SelfContainedWithTheLevelsInside) {
    auto shaped = shapedGame(3);
    // '<' first, twice in a row, in an end tag and last.
    const std::string endsEarly = "<<ends </script> early?<";
    shaped->game.tables->objectGroups[9].description = endsEarly;
    shaped->game.tables->objectValueGroups[0x1FF] = 9;
    std::string page = buildPage(shaped->game, 1);
    // Nothing to fetch: no external script, style, image or font.
    for (const char* reference : {"<script src", "<link", "src=\"http", "url(", "@import"})
        EXPECT_EQ(page.find(reference), std::string::npos) << reference;
    json data = dataOf(page);
    ASSERT_EQ(data["levels"].size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const json& level = data["levels"][i];
        std::vector<uint16_t> cells;
        ASSERT_TRUE(decodePlane(level["map"], 4096, cells));
        EXPECT_EQ(cells, shaped->shaped[i].level.mapPlane);
        ASSERT_TRUE(decodePlane(level["objects"], 4096, cells));
        EXPECT_EQ(cells, shaped->shaped[i].level.objectPlane);
    }
    bool found = false;
    for (const json& group : data["objectGroups"])
        found = found || group["description"] == endsEarly;
    EXPECT_TRUE(found) << "a description with an end tag survives";
}

// The data goes in as it is but for each '<', written as \u003c, wherever
// it stands and however many there are.
TEST(Page, DataInlineWithEachLessThanEscaped) {
    const std::string open = "<script type=\"application/json\" id=\"planscan-data\">";
    const struct {
        std::string data, inline_;
    } cases[] = {
        {"{}", "{}"},
        {"<", "\\u003c"},
        {"[\"<<a</script>b<\"]", "[\"\\u003c\\u003ca\\u003c/script>b\\u003c\"]"},
        {std::string(70000, 'x') + "<", std::string(70000, 'x') + "\\u003c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.substr(0, 20));
        std::string page = pageWithData("T<&>", c.data);
        size_t from = page.find(open);
        ASSERT_NE(from, std::string::npos);
        EXPECT_EQ(page.substr(from + open.size(), c.inline_.size() + 9), c.inline_ + "</script>");
        EXPECT_NE(page.find("<title>T&lt;&amp;&gt;</title>"), std::string::npos);
        EXPECT_EQ(page.rfind("</html>"), page.size() - 8) << "the template's end follows";
    }
}

}  // namespace
