#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/ui_port.h"

namespace pelta::testing {

// A scripted UI: answers come from queues, every request is recorded.
class FakeUi : public UiPort {
 public:
  std::deque<std::optional<std::string>> blastNameAnswers;

  std::vector<std::string> askedBlastNames;  // the text each prompt was offered with
  std::vector<std::string> errors;           // "title|text|button"
  std::vector<std::string> formatErrors;
  std::vector<std::string> diagnostics;
  int redraws = 0;

  std::optional<std::string> askBlastName(const std::string& initial) override {
    askedBlastNames.push_back(initial);
    if (blastNameAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = blastNameAnswers.front();
    blastNameAnswers.pop_front();
    return answer;
  }
  void showError(const std::string& title, const std::string& text,
                 const std::string& button) override {
    errors.push_back(title + "|" + text + "|" + button);
  }
  void showFileFormatError(const std::string& failure) override { formatErrors.push_back(failure); }
  void requestRedraw() override { ++redraws; }
  void writeDiagnostic(std::string_view line) override { diagnostics.emplace_back(line); }
};

}  // namespace pelta::testing
