#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ui_port.h"

namespace pelta::testing {

// A scripted UI: answers come from queues, every request is recorded.
class FakeUi : public UiPort {
 public:
  std::deque<std::optional<std::string>> blastNameAnswers;
  std::deque<std::optional<AQMExportFields>> aqmAnswers;
  std::deque<std::optional<IREDESExportFields>> iredesAnswers;
  std::vector<AQMExportFields> aqmShown;
  std::vector<IREDESExportFields> iredesShown;

  std::vector<std::string> askedBlastNames;  // the text each prompt was offered with
  std::vector<std::string> errors;           // "title|text|button"
  std::vector<std::string> formatErrors;
  std::vector<std::string> diagnostics;
  std::vector<std::string> events;  // everything else, in order: "redraw", "theme dark", ...
  std::map<std::string, std::string, std::less<>> captions;
  std::map<std::string, double, std::less<>> sliders;
  std::map<ModeSwitch, bool> switches;
  std::map<DisplayOption, bool> displayOptions;
  std::vector<std::pair<std::string, std::string>> savedFiles;
  std::vector<std::string> openedAddresses;
  int redraws = 0;
  int chartRebuilds = 0;

  std::optional<std::string> askBlastName(const std::string& initial) override {
    askedBlastNames.push_back(initial);
    if (blastNameAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = blastNameAnswers.front();
    blastNameAnswers.pop_front();
    return answer;
  }
  std::optional<AQMExportFields> askAQMExport(const AQMExportFields& shown) override {
    aqmShown.push_back(shown);
    if (aqmAnswers.empty()) return std::nullopt;
    auto answer = aqmAnswers.front();
    aqmAnswers.pop_front();
    return answer;
  }
  std::optional<IREDESExportFields> askIREDESExport(const IREDESExportFields& shown) override {
    iredesShown.push_back(shown);
    if (iredesAnswers.empty()) return std::nullopt;
    auto answer = iredesAnswers.front();
    iredesAnswers.pop_front();
    return answer;
  }
  void showError(const std::string& title, const std::string& text,
                 const std::string& button) override {
    errors.push_back(title + "|" + text + "|" + button);
  }
  void showFileFormatError(const std::string& failure) override { formatErrors.push_back(failure); }
  void requestRedraw() override {
    ++redraws;
    events.emplace_back("redraw");
  }
  void rebuildTimeChart() override {
    ++chartRebuilds;
    events.emplace_back("chart");
  }
  void showStartupNotice() override { events.emplace_back("notice"); }
  void setSwitch(ModeSwitch id, bool on) override { switches[id] = on; }
  void setDisplayOption(DisplayOption id, bool on) override { displayOptions[id] = on; }
  void setSliderValue(std::string_view control, double value) override {
    sliders[std::string(control)] = value;
  }
  void setCaption(std::string_view control, const std::string& text) override {
    captions[std::string(control)] = text;
  }
  void applyTheme(bool dark) override { events.emplace_back(dark ? "theme dark" : "theme light"); }
  void saveTextFile(const std::string& name, const std::string& text) override {
    savedFiles.emplace_back(name, text);
  }
  void openExternal(const std::string& address) override { openedAddresses.push_back(address); }
  void openUserManual() override { events.emplace_back("manual"); }
  void startTimer(TimerKind kind, int ms) override {
    events.push_back((kind == TimerKind::Press ? "start press " : "start touch ") +
                     std::to_string(ms));
  }
  void stopTimer(TimerKind kind) override {
    events.emplace_back(kind == TimerKind::Press ? "stop press" : "stop touch");
  }
  void writeDiagnostic(std::string_view line) override { diagnostics.emplace_back(line); }
};

}  // namespace pelta::testing
