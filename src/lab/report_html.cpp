/*
 * Builds the lab's report page as one HTML string, with its styles and SVG charts inline.
 * ReportHtml reads the summary section by section, reshapes the figures into small lists and
 * passes them to a chart function: Bars, Line, Rows or CardRows. Each of these returns a complete
 * SVG, or the placeholder from Empty when it has nothing to draw, and Section wraps it with a
 * heading and a note. Text is escaped where it is put into markup, so strings travel between the
 * functions unescaped.
 */
#include "lab/report_html.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sw::lab {
namespace {

using nlohmann::json;

// Every chart's frame: the plot sits inside margins that hold the axes' labels.
constexpr double kWidth = 720, kHeight = 300;
constexpr double kLeft = 60, kRight = 20, kTop = 20, kBottom = 50;
// The plot is 720 - 60 - 20 = 640 wide and 300 - 20 - 50 = 230 high. Bars and Line draw in it;
// Rows and CardRows lay out their own columns and grow in height with the number of rows.
constexpr double kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kTop - kBottom;
constexpr const char* kBar = "#4f7fd9";
constexpr const char* kAccent = "#d9804f";

// A missing key, a null or a non-number reads as 0. Where 0 and absent must look different, the
// caller has to test first, as CardRows does for mean_wave.
double Num(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : 0;
}

// Rounding comes before the cast, so a tick that drifted to 59.9999999999 prints as 60 and not 59.
// Other values get two places: 2.5 gives 2.50.
std::string Short(double v) {
  if (std::fabs(v - std::round(v)) < 1e-9)
    return fmt::format("{}", static_cast<long long>(std::round(v)));
  return fmt::format("{:.2f}", v);
}

// "1 run", "12 runs".
std::string RunCount(double n) {
  return Short(n) + (std::fabs(n - 1) < 1e-9 ? " run" : " runs");
}

// A share as a percentage to one place: "7.3 %".
std::string Percent(double share) {
  return fmt::format("{:.1f} %", share * 100);
}

// A round step for an axis running to `max` in about five ticks.
double NiceStep(double max) {
  if (max <= 0) return 1;
  const double raw = max / 5;
  // p is the power of ten at or below raw, and the step is the first of 1, 2, 5 or 10 times p that
  // reaches raw. A max of 24 gives raw 4.8, p 1 and a step of 5; 120 gives raw 24, p 10 and a step
  // of 50.
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * p) return m * p;
  return 10 * p;
}

// Leaves the svg element open: the caller appends its drawing and the closing tag. The label
// becomes the chart's accessible name.
std::string Open(const std::string& label) {
  return fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {0} {1}\" width=\"{0}\" "
      "height=\"{1}\" role=\"img\" aria-label=\"{2}\">\n"
      "<rect x=\"0\" y=\"0\" width=\"{0}\" height=\"{1}\" fill=\"#fff\"/>\n",
      kWidth, kHeight, EscapeHtml(label));
}

std::string Empty(const std::string& label) {
  return Open(label) + fmt::format(
                           "<text x=\"{}\" y=\"{}\" text-anchor=\"middle\" fill=\"#888\">no runs "
                           "gave figures for this</text>\n</svg>\n",
                           kWidth / 2, kHeight / 2);
}

// The y axis from 0 to `max` with grid lines, and the axes' titles.
std::string Axes(double max, const std::string& x_title, const std::string& y_title,
                 bool percent = false) {
  std::string s;
  const double step = NiceStep(max);
  // max must be above 0, as it divides below; Bars and Line both replace 0 by 1. The small
  // tolerance keeps the top tick when repeated addition overshoots max slightly.
  for (double v = 0; v <= max + step * 1e-6; v += step) {
    // SVG's y runs downwards, so values are subtracted from the plot's bottom: 0 lands at 250 and
    // max at 20.
    const double y = kTop + kPlotH - v / max * kPlotH;
    s += fmt::format(
        "<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>"
        "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\" font-size=\"11\">{}</text>\n",
        kLeft, y, kLeft + kPlotW, y, kLeft - 6, y + 4, percent ? Short(v * 100) + " %" : Short(v));
  }
  s += fmt::format(
      "<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\" stroke=\"#333\"/>"
      "<line x1=\"{0}\" y1=\"{2}\" x2=\"{3}\" y2=\"{2}\" stroke=\"#333\"/>\n",
      kLeft, kTop, kTop + kPlotH, kLeft + kPlotW);
  s += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\" font-size=\"12\">{}</text>\n",
                   kLeft + kPlotW / 2, kHeight - 8, EscapeHtml(x_title));
  s += fmt::format(
      "<text x=\"14\" y=\"{0}\" text-anchor=\"middle\" font-size=\"12\" "
      "transform=\"rotate(-90 14 {0})\">{1}</text>\n",
      kTop + kPlotH / 2, EscapeHtml(y_title));
  return s;
}

// Vertical bars, one a label; a label is written under every bar that has room.
std::string Bars(const std::string& label, const std::vector<std::pair<std::string, double>>& bars,
                 const std::string& x_title, const std::string& y_title, bool percent = false) {
  if (bars.empty()) return Empty(label);
  double max = 0;
  for (const auto& b : bars) max = std::max(max, b.second);
  if (max <= 0) max = 1;
  // Raises the top of the axis to a whole number of steps so that the last grid line is the plot's
  // top edge: 24 becomes 25, 120 becomes 150.
  max = std::ceil(max / NiceStep(max)) * NiceStep(max);
  std::string s = Open(label) + Axes(max, x_title, y_title, percent);
  const double slot = kPlotW / static_cast<double>(bars.size());
  // A label is given about 28 units of width. With 100 bars a slot is 6.4 and 28 / 6.4 rounds up
  // to 5, so one bar in five is labelled; with 20 bars the slot is 32 and all are.
  const size_t every = std::max<size_t>(1, static_cast<size_t>(std::ceil(28 / slot)));
  for (size_t i = 0; i < bars.size(); ++i) {
    const double h = bars[i].second / max * kPlotH;
    const double x = kLeft + slot * static_cast<double>(i);
    s += fmt::format(
        "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\">"
        "<title>{}: {}</title></rect>\n",
        x + slot * 0.1, kTop + kPlotH - h, slot * 0.8, h, kBar, EscapeHtml(bars[i].first),
        percent ? Short(bars[i].second * 100) + " %" : Short(bars[i].second));
    if (i % every == 0)
      s += fmt::format(
          "<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\" font-size=\"11\">{}</text>\n",
          x + slot / 2, kTop + kPlotH + 14, EscapeHtml(bars[i].first));
  }
  return s + "</svg>\n";
}

// Horizontal bars with a caption each, for named things (transcendences, causes of death).
std::string Rows(const std::string& label,
                 const std::vector<std::tuple<std::string, double, std::string>>& rows) {
  if (rows.empty()) return Empty(label);
  double max = 0;
  for (const auto& r : rows) max = std::max(max, std::get<1>(r));
  if (max <= 0) max = 1;
  const double row = 22;
  const double height = kTop + row * static_cast<double>(rows.size()) + 10;
  // Names get 150 units and captions the last 260, leaving 310 for the bars. The longest ends at
  // 460 and its caption starts at 466.
  const double name_w = 150, bar_w = kWidth - name_w - 260;
  std::string s = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {0} {1}\" width=\"{0}\" "
      "height=\"{1}\" role=\"img\" aria-label=\"{2}\">\n"
      "<rect x=\"0\" y=\"0\" width=\"{0}\" height=\"{1}\" fill=\"#fff\"/>\n",
      kWidth, height, EscapeHtml(label));
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& [name, value, caption] = rows[i];
    const double y = kTop + row * static_cast<double>(i);
    // A value of 0 still draws a bar one unit wide, so the row stays visible.
    const double w = std::max(1.0, value / max * bar_w);
    s += fmt::format(
        "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\" font-size=\"12\">{}</text>"
        "<rect x=\"{}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{}\" fill=\"{}\"/>"
        "<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\">{}</text>\n",
        name_w - 6, y + 14, EscapeHtml(name), name_w, y + 3, w, row - 6, kBar, name_w + w + 6,
        y + 14, EscapeHtml(caption));
  }
  return s + "</svg>\n";
}

// A line over the waves, each point marked.
std::string Line(const std::string& label, const std::vector<std::pair<double, double>>& points,
                 const std::string& x_title, const std::string& y_title, bool percent) {
  if (points.empty()) return Empty(label);
  double max = 0;
  // The first and last points set the x range, so points must come sorted by wave.
  double x0 = points.front().first, x1 = points.back().first;
  for (const auto& p : points) max = std::max(max, p.second);
  if (max <= 0) max = 1;
  // Shares are drawn on a fixed scale of 0 to 100 %, whatever the highest one is; other values get
  // a rounded top as in Bars.
  max = percent ? 1.0 : std::ceil(max / NiceStep(max)) * NiceStep(max);
  // A single point would make the range 0 and px divide by it; widened by 1, the point sits on the
  // left edge.
  if (x1 <= x0) x1 = x0 + 1;
  std::string s = Open(label) + Axes(max, x_title, y_title, percent);
  auto px = [&](double x) { return kLeft + (x - x0) / (x1 - x0) * kPlotW; };
  auto py = [&](double y) { return kTop + kPlotH - y / max * kPlotH; };
  std::string path;
  for (const auto& [x, y] : points) path += fmt::format("{:.1f},{:.1f} ", px(x), py(y));
  s += fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\"/>\n",
                   path, kBar);
  for (const auto& [x, y] : points)
    s += fmt::format(
        "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.5\" fill=\"{}\"><title>wave {}: "
        "{}</title></circle>\n",
        px(x), py(y), kBar, Short(x), percent ? Short(y * 100) + " %" : Short(y));
  const double step = NiceStep(x1 - x0);
  // Labels start at the first multiple of step inside the range: waves 7 to 31 give a step of 5
  // and labels at 10, 15, 20, 25 and 30.
  for (double x = std::ceil(x0 / step) * step; x <= x1 + 1e-9; x += step)
    s += fmt::format(
        "<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\" font-size=\"11\">{}</text>\n", px(x),
        kTop + kPlotH + 14, Short(x));
  return s + "</svg>\n";
}

// Cards: one row a card, named, so no label meets another however the figures fall. The bar is
// the pick rate (bought when offered); the caption gives the mean wave reached by the runs that
// bought it. Rows run from the longest runs down; cards never bought come last.
std::string CardRows(const json& cards, const std::map<int, std::string>& names) {
  const std::string label = "pick rate and mean wave reached of each card";
  std::vector<const json*> shown;
  for (const json& c : cards)
    if (c.is_object()) shown.push_back(&c);
  if (shown.empty()) return Empty(label);
  // A card with no numeric mean_wave gets -1, below even a wave of 0, which sorts it last and
  // later drops the wave from its caption.
  auto wave_of = [](const json* c) {
    return c->contains("mean_wave") && (*c)["mean_wave"].is_number() ? Num(*c, "mean_wave") : -1.0;
  };
  std::stable_sort(shown.begin(), shown.end(),
                   [&](const json* a, const json* b) { return wave_of(a) > wave_of(b); });
  // The caption's column holds about 60 characters at its size: it ends inside the chart.
  const double row = 20, name_w = 170, bar_w = 180;
  const double height = kTop + row * static_cast<double>(shown.size()) + 30;
  std::string s = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {0} {1}\" width=\"{0}\" "
      "height=\"{1}\" role=\"img\" aria-label=\"{2}\">\n"
      "<rect x=\"0\" y=\"0\" width=\"{0}\" height=\"{1}\" fill=\"#fff\"/>\n",
      kWidth, height, EscapeHtml(label));
  // The pick-rate scale above the bars, with a faint line at each fifth.
  for (int tick = 0; tick <= 100; tick += 20) {
    // Uses the bars' own origin and width so that grid and bars line up: 40 % falls at 170 + 180 *
    // 0.4 = 242.
    const double x = name_w + bar_w * tick / 100.0;
    s += fmt::format(
        "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" stroke=\"#eee\"/>"
        "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\" font-size=\"10\">{4} %</text>\n",
        x, kTop, height - 10, kTop - 6, tick);
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    const json& c = *shown[i];
    const int id = c.value("id", 0);
    const auto name = names.find(id);
    const std::string title = name != names.end() ? name->second : "card " + std::to_string(id);
    const double y = kTop + row * static_cast<double>(i);
    // The clamp holds the bar within its 180 units, clear of the caption that starts at 358.
    const double rate = std::clamp(Num(c, "pick_rate"), 0.0, 1.0);
    std::string caption = fmt::format("{} of {} offered", Percent(rate), c.value("offered", 0));
    if (wave_of(&c) >= 0)
      caption += "; mean wave " + Short(wave_of(&c)) + " (" + RunCount(Num(c, "runs")) + ")";
    s += fmt::format(
        "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\" font-size=\"12\">{}</text>"
        "<rect x=\"{}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{}\" fill=\"{}\">"
        "<title>{} (id {})</title></rect>"
        "<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"11\">{}</text>\n",
        name_w - 6, y + 14, EscapeHtml(title), name_w, y + 4, std::max(1.0, rate * bar_w), row - 8,
        kAccent, EscapeHtml(title), id, name_w + bar_w + 8, y + 14, EscapeHtml(caption));
  }
  return s + "</svg>\n";
}

// title and note are escaped here, but chart is inserted as it is because it is already markup.
std::string Section(const std::string& title, const std::string& note, const std::string& chart) {
  return "<section><h2>" + EscapeHtml(title) + "</h2><p>" + EscapeHtml(note) + "</p>\n" + chart +
         "</section>\n";
}

}  // namespace

// Works in one pass over the input, so the ampersands it adds are never escaped again. Both kinds
// of quote are replaced too, since the result also goes into attribute values such as aria-label.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// summary must be a JSON object, as value() throws on other types. A section that is absent leads
// to a chart saying there are no figures, so a summary of no runs still makes a whole page.
std::string ReportHtml(const json& summary, const std::map<int, std::string>& card_names) {
  const json& wave = summary.contains("wave") ? summary["wave"] : json::object();
  const json& setup = summary.contains("setup") ? summary["setup"] : json::object();
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Spellwave balance lab</title>\n<style>\n"
      "body{font-family:sans-serif;margin:2em;color:#222;max-width:780px}\n"
      "section{margin:2em 0}h2{font-size:1.15em;margin-bottom:.2em}p{margin:.2em 0 .6em}\n"
      "table{border-collapse:collapse}td,th{padding:2px 10px;text-align:left}\n"
      "svg{font-family:sans-serif;border:1px solid #eee}\n</style>\n</head>\n<body>\n"
      "<h1>Spellwave balance lab</h1>\n<table>\n";
  auto row = [&](const std::string& k, const std::string& v) {
    html += "<tr><th>" + EscapeHtml(k) + "</th><td>" + EscapeHtml(v) + "</td></tr>\n";
  };
  row("runs", std::to_string(summary.value("runs", 0)) +
                  (summary.value("interrupted", false) ? " (interrupted: the finished runs)" : ""));
  // Strings are unwrapped because dump() would put JSON quotes round them.
  for (const auto& [k, v] : setup.items()) row(k, v.is_string() ? v.get<std::string>() : v.dump());
  row("wave reached", "median " + Short(Num(wave, "median")) + ", mean " +
                          Short(Num(wave, "mean")) + ", from " + Short(Num(wave, "min")) + " to " +
                          Short(Num(wave, "max")));
  row("reached wave 60",
      RunCount(Num(wave, "reached_60")) + " (" + Percent(Num(wave, "reached_60_share")) + ")");
  html += "</table>\n";

  // One bar a wave from the lowest reached to the highest, none left out, so the axis is even.
  std::map<int, double> by_wave;
  if (wave.contains("histogram"))
    for (const json& h : wave["histogram"]) by_wave[h.value("wave", 0)] = Num(h, "runs");
  // The map sorts the waves, so its first and last keys bound the chart. Runs ending at waves 12
  // and 15 give four bars, with 13 and 14 at 0.
  std::vector<std::pair<std::string, double>> hist;
  if (!by_wave.empty())
    for (int w = by_wave.begin()->first; w <= by_wave.rbegin()->first; ++w)
      hist.emplace_back(std::to_string(w), by_wave.count(w) ? by_wave[w] : 0.0);
  html += Section("Wave reached", "How many runs ended at each wave.",
                  Bars("wave reached", hist, "wave reached", "runs"));

  std::vector<std::pair<double, double>> alive;
  if (summary.contains("alive"))
    for (const json& a : summary["alive"]) alive.emplace_back(Num(a, "wave"), Num(a, "share"));
  html += Section("Runs alive", "The share of runs that fought each wave.",
                  Line("runs alive at each wave", alive, "wave", "runs alive", true));

  html += Section("Cards",
                  "Each card: how often it was bought when offered, and the mean wave reached by "
                  "the runs that bought it (the longest runs first).",
                  CardRows(summary.value("cards", json::array()), card_names));

  // Each tuple holds name, bar value and caption, the order Rows unpacks.
  std::vector<std::tuple<std::string, double, std::string>> flags;
  for (const json& t : summary.value("transcendences", json::array())) {
    std::string caption = Percent(Num(t, "share")) + " of runs";
    // The wave figures are added only if median_wave is a number; Num would otherwise show a
    // missing one as wave 0.
    if (t.contains("median_wave") && t["median_wave"].is_number())
      caption += ", median wave " + Short(Num(t, "median_wave")) + " (first " +
                 Short(Num(t, "first_wave")) + ")";
    flags.emplace_back(t.value("flag", std::string("?")), Num(t, "share"), caption);
  }
  std::sort(flags.begin(), flags.end(),
            [](const auto& a, const auto& b) { return std::get<1>(a) > std::get<1>(b); });
  html += Section("Transcendences", "How often each was reached, and at which wave.",
                  Rows("transcendences reached", flags));

  std::vector<std::pair<double, double>> seconds;
  for (const json& w : summary.value("wave_seconds", json::array()))
    seconds.emplace_back(Num(w, "wave"), Num(w, "mean_seconds"));
  html += Section("Time per wave", "The mean game time of each wave fought to its end.",
                  Line("seconds per wave", seconds, "wave", "seconds of game time", false));

  std::vector<std::tuple<std::string, double, std::string>> deaths;
  // At least 1, so the share of deaths below never divides by 0.
  const double runs = std::max(1.0, Num(summary, "runs"));
  for (const json& d : summary.value("deaths", json::array()))
    deaths.emplace_back(d.value("cause", std::string("?")), Num(d, "runs"),
                        RunCount(Num(d, "runs")) + " (" + Percent(Num(d, "runs") / runs) + ")");
  html += Section("Causes of death",
                  "What dealt the last hurt before each death: an enemy kind or a bomb.",
                  Rows("causes of death", deaths));
  return html + "</body>\n</html>\n";
}

}  // namespace sw::lab
