/*
 * Describes the add-hole and add-pattern dialogs as tables of DialogEntry rows, each tying a field
 * id to a member pointer into the entries struct. Four generic passes run over a table: dialogForm
 * builds the Form from the shown entries, entriesFromAnswer reads a confirmed answer back,
 * restoreEntries lays stored settings over the defaults, and settingsOf writes the entries out as
 * settings. The alternative held in a row's member decides how the row is shown, read and stored.
 * The row kind only marks help lines and number fields and picks whole-number reading. The public
 * functions pass the fixed tables in; the pattern offset is kept as text and parsed after each
 * restore or read.
 */
#include "app/hole_design_forms.h"

#include <array>
#include <cstdint>
#include <span>
#include <variant>

#include "model/number_text.h"

namespace pelta {

namespace {

// One entry of a placement dialog: its field, the member of the entries it reads into,
// and how the settings remember it. The id is also the settings member's name.
template <typename Entries>
struct DialogEntry {
  // Number and WholeNumber rows both become number fields. WholeNumber rows are also truncated
  // when read and stored as integers.
  enum Kind { Text, Number, WholeNumber, CheckBox, HelpLine };
  Kind kind;
  std::string_view id;
  std::string_view label;
  std::string_view hint = {};
  double step = 0;
  // monostate is for rows with no member, such as help lines; entriesFromAnswer, restoreEntries
  // and settingsOf skip those rows.
  std::variant<std::monostate, std::string Entries::*, double Entries::*, bool Entries::*> member =
      {};
  // Restored when the dialog opens; the pattern's start comes from the click instead.
  bool restored = true;
  // The id of the check box that gates this row; it is copied into the field's enabledBy.
  std::string_view enabledBy = {};
};

using HoleEntry = DialogEntry<AddHoleEntries>;
using PatternEntry = DialogEntry<AddPatternEntries>;
using H = AddHoleEntries;
using P = AddPatternEntries;

// Row order is both the field order in the dialog and the order of the written settings.
// customHoleID spells out restored = true only so that it can name useCustomHoleID as its enabler.
const std::array<HoleEntry, 9> kAddHoleEntries{{
    {HoleEntry::Text, "blastName", "Blast Name", "Blast Name", 0, &H::blastName},
    {HoleEntry::CheckBox, "useCustomHoleID", "Use Custom Hole ID", {}, 0, &H::useCustomHoleID},
    {HoleEntry::Text, "customHoleID", "Hole ID", "Custom Hole ID", 0, &H::customHoleID, true,
     "useCustomHoleID"},
    {HoleEntry::Number, "elevation", "Start Z", "Elevation", 0, &H::elevation},
    {HoleEntry::Number, "diameter", "Diameter", "Diameter", 1, &H::diameter},
    {HoleEntry::Text, "type", "Type", "Type", 0, &H::type},
    {HoleEntry::Number, "length", "Length", "Length", 0, &H::length},
    {HoleEntry::Number, "angle", "Angle", "Angle", 0, &H::angle},
    {HoleEntry::Number, "bearing", "Bearing", "Bearing", 0, &H::bearing},
}};

// The offset is a number field whose text is remembered as typed: its member is the
// text, and the number is read from it.
const std::array<PatternEntry, 18> kAddPatternEntries{{
    {PatternEntry::Text, "blastName", "Blast Name", "Blast Name", 0, &P::blastName},
    {PatternEntry::CheckBox,
     "nameTypeIsNumerical",
     "Numerical Names",
     {},
     0,
     &P::nameTypeIsNumerical},
    {PatternEntry::Number, "rowOrientation", "Orientation", "rowOrientation", 0.1,
     &P::rowOrientation},
    {PatternEntry::Number, "x", "Start X", "X", 0, &P::x, false},
    {PatternEntry::Number, "y", "Start Y", "Y", 0, &P::y, false},
    {PatternEntry::Number, "z", "Start Z", "Z", 0, &P::z},
    {PatternEntry::Number, "diameter", "Diameter", "Diameter", 1, &P::diameter},
    {PatternEntry::Text, "type", "Type", "Type", 0, &P::type},
    {PatternEntry::Number, "angle", "Angle", "Angle", 1, &P::angle},
    {PatternEntry::Number, "bearing", "Bearing", "Bearing", 0.1, &P::bearing},
    {PatternEntry::Number, "length", "Length", "Length", 0.1, &P::length},
    {PatternEntry::Number, "offset", "Offset", "SpacingOffset", 0.1, &P::offsetText},
    {PatternEntry::HelpLine, "offsetInformation", "Offset Information:"},
    {PatternEntry::HelpLine, "offsetChoices", "Staggered = -0.5 or 0.5, Square = -1, 0, 1"},
    {PatternEntry::Number, "burden", "Burden", "Burden", 0.1, &P::burden},
    {PatternEntry::Number, "spacing", "Spacing", "Spacing", 0.1, &P::spacing},
    {PatternEntry::WholeNumber, "rows", "Rows", "Rows", 1, &P::rows},
    {PatternEntry::WholeNumber, "holesPerRow", "Holes Per Row", "Per Row", 1, &P::holesPerRow},
}};

template <typename Entries>
Form dialogForm(std::string_view id, std::string_view title,
                std::span<const DialogEntry<Entries>> table, const Entries& shown) {
  using Entry = DialogEntry<Entries>;
  // Fields are pushed in table order, so the dialog lists them exactly as the table does.
  Form form{.id = std::string(id), .title = std::string(title)};
  for (const Entry& entry : table) {
    const std::string fieldID(entry.id);
    FormField field;
    if (entry.kind == Entry::HelpLine) {
      field = helpLine(fieldID, entry.label);
    } else if (const auto* flag = std::get_if<bool Entries::*>(&entry.member)) {
      field = checkBoxField(fieldID, entry.label, shown.*(*flag));
    } else if (const auto* text = std::get_if<std::string Entries::*>(&entry.member)) {
      field = textField(fieldID, entry.label, shown.*(*text));
    } else {
      // Any other non-help row here holds a double member.
      field = textField(fieldID, entry.label,
                        numberText(shown.*std::get<double Entries::*>(entry.member)));
    }
    // The offset row is a Number row with a string member, so it becomes a number field whose text
    // stays as typed.
    if (entry.kind == Entry::Number || entry.kind == Entry::WholeNumber) {
      field.kind = FieldKind::Number;
    }
    field.hint = std::string(entry.hint);
    field.step = entry.step;
    field.enabledBy = std::string(entry.enabledBy);
    form.fields.push_back(std::move(field));
  }
  return form;
}

template <typename Entries>
Entries entriesFromAnswer(std::span<const DialogEntry<Entries>> table, const FormAnswer& answer) {
  using Entry = DialogEntry<Entries>;
  // Members that no row reads, such as the pattern's numeric offset, are left as constructed; the
  // caller sets them afterwards.
  Entries entries;
  for (const Entry& entry : table) {
    if (const auto* flag = std::get_if<bool Entries::*>(&entry.member)) {
      entries.*(*flag) = answer.checked(entry.id);
    } else if (const auto* text = std::get_if<std::string Entries::*>(&entry.member)) {
      entries.*(*text) = answer.text(entry.id);
    } else if (const auto* number = std::get_if<double Entries::*>(&entry.member)) {
      // WholeNumber rows drop the fraction, so "12.9" in the rows field reads as 12.
      entries.*(*number) =
          entry.kind == Entry::WholeNumber ? answer.wholeNumber(entry.id) : answer.number(entry.id);
    }
  }
  return entries;
}

template <typename Entries>
void restoreEntries(std::span<const DialogEntry<Entries>> table, const DialogSettings& stored,
                    Entries& shown) {
  using Entry = DialogEntry<Entries>;
  for (const Entry& entry : table) {
    // Rows marked as not restored (the pattern's start x and y) keep the value the caller set from
    // the click.
    if (!entry.restored) continue;
    if (const auto* flag = std::get_if<bool Entries::*>(&entry.member)) {
      // Each stored reader receives the current value as its fallback, so a setting that is
      // missing leaves the default in place.
      shown.*(*flag) = stored.flag(entry.id, shown.*(*flag));
    } else if (const auto* text = std::get_if<std::string Entries::*>(&entry.member)) {
      shown.*(*text) = stored.text(entry.id, shown.*(*text));
    } else if (const auto* number = std::get_if<double Entries::*>(&entry.member)) {
      double& value = shown.*(*number);
      // Whole numbers pass through int64 in both directions: a shown 10 is handed over as 10, and
      // the stored integer is converted back to double.
      value = entry.kind == Entry::WholeNumber
                  ? static_cast<double>(stored.integer(entry.id, static_cast<std::int64_t>(value)))
                  : stored.number(entry.id, value);
    }
  }
}

// The members in table order after those `settings` already holds, which keep their
// places.
template <typename Entries>
DialogSettings settingsOf(std::span<const DialogEntry<Entries>> table, const Entries& entries,
                          DialogSettings settings = DialogSettings()) {
  using Entry = DialogEntry<Entries>;
  // Unlike restoreEntries, this pass writes every row that has a member, including the start x and
  // y that are never restored.
  for (const Entry& entry : table) {
    if (const auto* flag = std::get_if<bool Entries::*>(&entry.member)) {
      settings.setFlag(entry.id, entries.*(*flag));
    } else if (const auto* text = std::get_if<std::string Entries::*>(&entry.member)) {
      settings.setText(entry.id, entries.*(*text));
    } else if (const auto* number = std::get_if<double Entries::*>(&entry.member)) {
      // Whole numbers have been checked to lie between 1 and 500.
      if (entry.kind == Entry::WholeNumber) {
        settings.setInteger(entry.id, static_cast<std::int64_t>(entries.*(*number)));
      } else {
        settings.setNumber(entry.id, entries.*(*number));
      }
    }
  }
  return settings;
}

}  // namespace

AddHoleEntries rememberedAddHoleEntries(const DialogSettings& stored,
                                        std::string_view blastNameValue) {
  // The blast name is set before restoring, so a stored blastName overrides it.
  AddHoleEntries shown;
  shown.blastName = std::string(blastNameValue);
  restoreEntries<AddHoleEntries>(kAddHoleEntries, stored, shown);
  return shown;
}

AddPatternEntries rememberedAddPatternEntries(const DialogSettings& stored,
                                              std::string_view blastNameValue,
                                              const PlanPoint& start) {
  AddPatternEntries shown;
  shown.blastName = std::string(blastNameValue);
  // The start point is set before restoring, and its rows are skipped there, so the click always
  // wins.
  shown.x = start.x;
  shown.y = start.y;
  restoreEntries<AddPatternEntries>(kAddPatternEntries, stored, shown);
  // The number is derived from the restored text: a stored "0.5" gives 0.5, and unreadable text
  // gives not-a-number.
  shown.offset = readDecimalField(shown.offsetText);
  return shown;
}

Form addHoleForm(const AddHoleEntries& shown) {
  return dialogForm<AddHoleEntries>(kAddHoleFormID, "Add a hole to the Pattern?", kAddHoleEntries,
                                    shown);
}

AddHoleEntries addHoleEntriesFromAnswer(const FormAnswer& answer) {
  return entriesFromAnswer<AddHoleEntries>(kAddHoleEntries, answer);
}

DialogSettings addHoleSettings(const AddHoleEntries& entries) {
  return settingsOf<AddHoleEntries>(kAddHoleEntries, entries);
}

Form addPatternForm(const AddPatternEntries& shown) {
  return dialogForm<AddPatternEntries>(kAddPatternFormID, "Add a Pattern?", kAddPatternEntries,
                                       shown);
}

AddPatternEntries addPatternEntriesFromAnswer(const FormAnswer& answer) {
  AddPatternEntries entries = entriesFromAnswer<AddPatternEntries>(kAddPatternEntries, answer);
  // The same derivation as on opening: the offset's text from the answer is parsed into the
  // number.
  entries.offset = readDecimalField(entries.offsetText);
  return entries;
}

DialogSettings addPatternSettings(const AddPatternEntries& entries) {
  // The settings object leads with the offset, which the dialog shows further down.
  DialogSettings settings;
  // settingsOf writes blastName and offset again. Members that the settings already hold keep
  // their places, so these two stay first and take the table's values.
  settings.setText("blastName", entries.blastName);
  settings.setText("offset", entries.offsetText);
  return settingsOf<AddPatternEntries>(kAddPatternEntries, entries, std::move(settings));
}

// Uses the same millimetre rounding as the other dialogs that open at a click.
PlanPoint patternStartFromClick(const PlanPoint& click) { return clickToMillimetre(click); }

// Each coordinate is formatted with three decimals and read back: x = 12.34567 becomes "12.346",
// then 12.346.
PlanPoint clickToMillimetre(const PlanPoint& click) {
  // To the millimetre, halves away from zero as the fixed decimals round.
  return {readLeadingDecimal(fixedDecimals(click.x, 3)),
          readLeadingDecimal(fixedDecimals(click.y, 3))};
}

}  // namespace pelta
