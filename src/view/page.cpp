// page.cpp: the page of one episode. The template from src/view/page (built
// into the program by embed.cmake) with its style sheet, its script and the
// episode's data put inline, so that the page needs nothing beside it.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pagedata.h"
#include "pagetemplate.h"

namespace {

// ---------------------------------------------------------------- constants

// The lines of page.html that the program fills in; embed.cmake refuses a
// template without them.
constexpr std::string_view styleMarker = "<link rel=\"stylesheet\" href=\"page.css\">";
constexpr std::string_view scriptMarker = "<script src=\"page.js\"></script>";
constexpr std::string_view dataMarker =
    "<script type=\"application/json\" id=\"planscan-data\">{}</script>";
constexpr std::string_view titleMarker = "<title>Blake Stone levels</title>";

// ---------------------------------------------------------------- helpers

// JSON inside a script element: "</script>" in a description must not end
// it. '<' only occurs inside strings, where \u003c means the same. The data
// of a page runs to megabytes with few '<' in it, and is escaped where it
// lies: the bytes behind each '<' move once, from the last '<' back.
void escapeLessThan(std::string& text, size_t from) {
    constexpr std::string_view escape = "\\u003c";
    size_t count = 0;
    for (size_t at = text.find('<', from); at != std::string::npos; at = text.find('<', at + 1))
        count++;
    if (count == 0)
        return;
    size_t end = text.size();
    text.resize(end + count * (escape.size() - 1));
    size_t to = text.size();
    for (; count > 0; count--) {
        size_t at = text.rfind('<', end - 1);
        size_t tail = end - at - 1;
        to -= tail;
        std::memmove(text.data() + to, text.data() + at + 1, tail);
        to -= escape.size();
        std::memcpy(text.data() + to, escape.data(), escape.size());
        end = at;
    }
}

std::string htmlEscaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped.push_back(c);
        }
    }
    return escaped;
}

// The template with its markers filled in, in the order they stand in it:
// the title, the style sheet and the script as they are, the data (written
// by writeData, told how many bytes of the template follow it) in its
// script element. The whole page is written into one string, the data in
// place, so that its megabytes are neither copied nor moved.
template <typename WriteData>
std::string assemblePage(const std::string& title, WriteData writeData) {
    constexpr std::string_view dataOpen = "<script type=\"application/json\" id=\"planscan-data\">";
    constexpr std::string_view dataClose = "</script>";
    enum class Fill { Title, Style, Script, Data };
    const std::string_view html(pageHtml, sizeof pageHtml);
    std::vector<std::pair<size_t, Fill>> found;
    for (auto [marker, fill] :
         {std::pair{titleMarker, Fill::Title}, std::pair{styleMarker, Fill::Style},
          std::pair{scriptMarker, Fill::Script}, std::pair{dataMarker, Fill::Data}})
        if (size_t at = html.find(marker); at != std::string_view::npos)
            found.push_back({at, fill});
    std::sort(found.begin(), found.end());
    const std::string_view markers[] = {titleMarker, styleMarker, scriptMarker, dataMarker};
    std::string page;
    page.reserve(sizeof pageHtml + sizeof pageCss + sizeof pageJs + 6 * title.size() + 64);
    size_t from = 0;
    for (auto [at, fill] : found) {
        page.append(html, from, at - from);
        from = at + markers[static_cast<int>(fill)].size();
        switch (fill) {
        case Fill::Title: page += "<title>" + htmlEscaped(title) + "</title>"; break;
        case Fill::Style:
            page += "<style>\n";
            page.append(pageCss, sizeof pageCss);
            page += "</style>";
            break;
        case Fill::Script:
            page += "<script>\n";
            page.append(pageJs, sizeof pageJs);
            page += "</script>";
            break;
        case Fill::Data: {
            page += dataOpen;
            size_t data = page.size();
            writeData(page, html.size() - from + sizeof pageJs + dataClose.size() + 64);
            escapeLessThan(page, data);
            page += dataClose;
            break;
        }
        }
    }
    page.append(html, from);
    return page;
}

}  // namespace

// ---------------------------------------------------------------- operations

std::string buildPage(const ViewGame& game, int episode) {
    return assemblePage(episodeTitle(game, episode), [&](std::string& page, size_t roomAfter) {
        appendPageData(page, game, episode, roomAfter);
    });
}

std::string pageWithData(const std::string& title, const std::string& data) {
    return assemblePage(title, [&](std::string& page, size_t roomAfter) {
        page.reserve(page.size() + data.size() + roomAfter);
        page += data;
    });
}
