#pragma once
// The balance lab's report page: one self-contained HTML file, its charts drawn as inline SVG,
// with no script and nothing fetched from elsewhere.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace sw::lab {

/// The page for a summary (as Summarize makes it); `card_names` names the card ids it knows.
std::string ReportHtml(const nlohmann::json& summary, const std::map<int, std::string>& card_names);

/// Text made safe inside HTML and SVG elements and attribute values.
std::string EscapeHtml(const std::string& text);

}  // namespace sw::lab
