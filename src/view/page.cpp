// page.cpp: the page of one episode. The template from src/view/page (built
// into the program by embed.cmake) with its style sheet, its script and the
// episode's data put inline, so that the page needs nothing beside it.
#include <string>
#include <string_view>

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
// of a page runs to megabytes with few '<' in it: copied from one to the next.
std::string dataScript(const std::string& data) {
    constexpr std::string_view open = "<script type=\"application/json\" id=\"planscan-data\">";
    constexpr std::string_view close = "</script>";
    std::string script;
    script.reserve(open.size() + data.size() + close.size());
    script += open;
    size_t from = 0;
    for (size_t at; (at = data.find('<', from)) != std::string::npos; from = at + 1) {
        script.append(data, from, at - from);
        script += "\\u003c";
    }
    script.append(data, from);
    script += close;
    return script;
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

void replaceOnce(std::string& text, std::string_view marker, const std::string& with) {
    size_t at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), with);
}

}  // namespace

// ---------------------------------------------------------------- operations

std::string buildPage(const ViewGame& game, int episode) {
    return pageWithData(episodeTitle(game, episode), pageData(game, episode));
}

std::string pageWithData(const std::string& title, const std::string& data) {
    std::string script = dataScript(data);
    std::string page;
    // Room for the whole page at once; the data, megabytes of it, goes in
    // last, so that no marker is looked for past it and nothing is moved
    // twice. The style sheet and the script hold no marker.
    page.reserve(sizeof pageHtml + sizeof pageCss + sizeof pageJs + script.size() +
                 6 * title.size() + 64);
    page.assign(pageHtml, sizeof pageHtml);
    replaceOnce(page, titleMarker, "<title>" + htmlEscaped(title) + "</title>");
    replaceOnce(page, styleMarker, "<style>\n" + std::string(pageCss, sizeof pageCss) + "</style>");
    replaceOnce(page, scriptMarker,
                "<script>\n" + std::string(pageJs, sizeof pageJs) + "</script>");
    replaceOnce(page, dataMarker, script);
    return page;
}
