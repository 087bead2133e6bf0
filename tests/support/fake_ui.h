#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/blast_name_prompt.h"
#include "app/ui_port.h"
#include "view/recording_canvas.h"

namespace pelta::testing {

// A scripted UI: answers come from queues, every request is recorded.
class FakeUi : public UiPort {
 public:
  // Answers to the forms in the order they are asked; nothing, or an empty queue,
  // cancels.
  std::deque<std::optional<FormAnswer>> formAnswers;
  // Names typed into the blast-name prompt; while this holds answers the prompt takes
  // them from here, not from formAnswers.
  std::deque<std::optional<std::string>> blastNameAnswers;
  // Answers to OK/Cancel questions; an empty queue answers "Cancel".
  std::deque<bool> confirmAnswers;
  // The program ends while a question that only its buttons answer is open.
  bool endAtQuestion = false;
  // Answers to the save dialogs of saveFileAs: true saves, false cancels; an empty
  // queue cancels. What was saved is in savedFiles.
  std::deque<bool> saveAsAnswers;
  // Whether "Recover the previous design" is offered, as last shown.
  std::optional<bool> previousDesignOffered;

  std::vector<Form> formsShown;              // every form asked, in order
  std::vector<std::string> askedBlastNames;  // the text each prompt was offered with
  std::vector<std::string> questions;
  std::vector<TimeChartModel> charts;  // every chart shown, in order
  std::vector<std::string> errors;     // "title|text|button"
  std::vector<std::string> warnings;   // "title|text"
  std::vector<std::string> formatErrors;
  std::vector<std::string> diagnostics;
  std::vector<std::string> events;  // everything else, in order: "redraw", "theme dark", ...
  std::map<std::string, std::string, std::less<>> captions;
  std::map<std::string, double, std::less<>> sliders;
  struct SliderRange {
    double minimum, maximum, step;
    bool operator==(const SliderRange&) const = default;
  };
  std::map<std::string, SliderRange, std::less<>> sliderRanges;
  std::map<std::string, double, std::less<>> sliderMaximums;
  std::map<ModeSwitch, bool> switches;
  std::map<DisplayOption, bool> displayOptions;
  std::vector<std::pair<std::string, std::string>> savedFiles;
  // Every sheet asked for: what for, the suggested name, and the sheet as it was then.
  struct SheetAsked {
    SheetOutput output;
    std::string name;
    SheetSettings settings;
    ScaleNumber scale;
    std::size_t pages;
    std::vector<std::string> planPageTexts;  // the texts the first page draws
  };
  std::vector<SheetAsked> sheets;
  std::vector<std::string> openedAddresses;
  int redraws = 0;
  int playbackFrames = 0;
  int chartRebuilds = 0;  // charts shown

  std::optional<FormAnswer> askForm(const Form& form) override {
    formsShown.push_back(form);
    if (form.id == kBlastNamePromptID) {
      askedBlastNames.push_back(form.field(kBlastNameFieldID)->text);
      if (!blastNameAnswers.empty()) {
        const std::optional<std::string> name = pop(blastNameAnswers);
        if (!name) return std::nullopt;
        FormAnswer answer = initialAnswer(form);
        answer.setText(kBlastNameFieldID, *name);
        return answer;
      }
    }
    if (formAnswers.empty()) return std::nullopt;
    return pop(formAnswers);
  }
  bool confirm(const std::string& question) override {
    questions.push_back(question);
    return !confirmAnswers.empty() && pop(confirmAnswers);
  }
  void showError(const std::string& title, const std::string& text,
                 const std::string& button) override {
    errors.push_back(title + "|" + text + "|" + button);
  }
  void showWarning(const std::string& title, const std::string& text) override {
    warnings.push_back(title + "|" + text);
  }
  void showFileFormatError(const std::string& failure) override { formatErrors.push_back(failure); }
  std::vector<std::string> statuses;  // the status line's texts, in order
  void showStatus(const std::string& text) override { statuses.push_back(text); }
  void requestRedraw() override {
    ++redraws;
    events.emplace_back("redraw");
  }
  // The undo and redo labels as last shown, in order.
  std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> undoStates;
  void showUndoState(const std::optional<std::string>& undo,
                     const std::optional<std::string>& redo) override {
    undoStates.emplace_back(undo, redo);
  }
  void requestPlaybackFrame() override {
    ++playbackFrames;
    events.emplace_back("frame");
  }
  bool hasTimeChart() const override { return true; }
  void showChart(const TimeChartModel& chart) override {
    ++chartRebuilds;
    events.emplace_back("chart");
    charts.push_back(chart);
  }
  void showStartupNotice() override { events.emplace_back("notice"); }
  void setSwitch(ModeSwitch id, bool on) override { switches[id] = on; }
  void setDisplayOption(DisplayOption id, bool on) override { displayOptions[id] = on; }
  void setSliderValue(std::string_view control, double value) override {
    sliders[std::string(control)] = value;
  }
  void setSliderRange(std::string_view control, double minimum, double maximum,
                      double step) override {
    sliderRanges[std::string(control)] = {minimum, maximum, step};
  }
  void setSliderMaximum(std::string_view control, double maximum) override {
    sliderMaximums[std::string(control)] = maximum;
  }
  void setCaption(std::string_view control, const std::string& text) override {
    captions[std::string(control)] = text;
  }
  void applyTheme(bool dark) override { events.emplace_back(dark ? "theme dark" : "theme light"); }
  void saveTextFile(const std::string& name, const std::string& text) override {
    savedFiles.emplace_back(name, text);
  }
  void outputSheet(Sheet& sheet, SheetOutput output, const std::string& name) override {
    RecordingCanvas canvas;
    sheet.drawPage(canvas, 0);
    std::vector<std::string> texts;
    for (const CanvasCall& call : canvas.calls()) {
      if (call.kind == CanvasCall::Kind::Text) texts.push_back(call.text);
    }
    sheets.push_back(
        {output, name, sheet.settings(), sheet.scale(), sheet.pageCount(), std::move(texts)});
  }
  // Files of any bytes, kept apart so a test sees which way a file was handed over.
  std::vector<std::pair<std::string, std::string>> savedBinaryFiles;
  void saveBinaryFile(const std::string& name, const std::string& bytes) override {
    savedBinaryFiles.emplace_back(name, bytes);
  }
  std::optional<bool> confirmOrEnd(const std::string& question) override {
    if (!endAtQuestion) return confirm(question);
    questions.push_back(question);
    return std::nullopt;
  }
  bool saveFileAs(const std::string& title, const std::string& name,
                  const std::string& bytes) override {
    events.push_back("save as " + title);
    if (saveAsAnswers.empty() || !pop(saveAsAnswers)) return false;
    savedFiles.emplace_back(name, bytes);
    return true;
  }
  void showPreviousDesign(bool available) override { previousDesignOffered = available; }
  // Whether the system finds a handler for the addresses opened.
  bool externalAddressesOpen = true;
  bool openExternal(const std::string& address) override {
    openedAddresses.push_back(address);
    return externalAddressesOpen;
  }
  void openUserManual() override { events.emplace_back("manual"); }
  void startTimer(TimerKind kind, int ms) override {
    events.push_back("start " + timerName(kind) + " " + std::to_string(ms));
  }
  void stopTimer(TimerKind kind) override { events.push_back("stop " + timerName(kind)); }
  void writeDiagnostic(std::string_view line) override { diagnostics.emplace_back(line); }

 private:
  template <typename T>
  static T pop(std::deque<T>& queue) {
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
  }
  static std::string timerName(TimerKind kind) {
    switch (kind) {
      case TimerKind::Press:
        return "press";
      case TimerKind::Touch:
        return "touch";
      case TimerKind::Playback:
        return "playback";
      case TimerKind::ResizeSave:
        return "resize save";
    }
    return "";
  }
};

}  // namespace pelta::testing
