#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "app/form.h"
#include "model/hole_store.h"

namespace pelta {

class Controller;

// An edit the program refuses, with the reason as the user reads it.
class EditRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The members of one edit of an edit list, read by type. A member of the wrong type
// is refused; a member left out reads as nothing, and the edit then takes the
// default the window's panel or dialog would show.
class EditMembers {
 public:
  // `defaultBlastName` is the blast name the placement dialogs offer when no member
  // gives one: the same for every edit of a list.
  EditMembers(const nlohmann::json& edit, std::string_view defaultBlastName);
  ~EditMembers();
  EditMembers(const EditMembers&) = delete;
  EditMembers& operator=(const EditMembers&) = delete;

  // A JSON text.
  std::optional<std::string> text(std::string_view name);
  // A field of a panel or dialog as the user would type it: a JSON text as it stands,
  // or a JSON number written in its shortest exact form (25, 6.2).
  std::optional<std::string> fieldText(std::string_view name);
  // As fieldText, refused when the member is left out.
  std::string requiredFieldText(std::string_view name);
  // A JSON number, or a text read as a dialog reads a number field (the whole text a
  // decimal number, else not-a-number).
  std::optional<double> number(std::string_view name);
  std::optional<bool> flag(std::string_view name);
  // A JSON array of texts.
  std::optional<std::vector<std::string>> texts(std::string_view name);

  // The first hole in list order with the combinedHoleID held by the member; refused
  // when the member is left out or no hole has that key.
  std::size_t hole(std::string_view name, const HoleStore& points);
  std::vector<std::size_t> holes(std::string_view name, const HoleStore& points);

  // Refuses a member that no getter asked for, so a misspelt member is not ignored.
  void refuseUnread() const;

  const std::string& defaultBlastName() const { return defaultBlastName_; }

 private:
  const nlohmann::json* member(std::string_view name, bool& present);
  const nlohmann::json& edit_;
  std::vector<std::string> read_;
  std::string defaultBlastName_;
};

// The answer a dialog gives when it is confirmed with the members typed into its
// fields: each entry as the form starts (the remembered or default entries) unless a
// member of the entry's id gives it, a check box as true or false, a text or number
// field as `fieldText` reads it.
FormAnswer formAnswerFromMembers(const Form& form, EditMembers& members);

// A refused dialog entry as the edit list reports it: "<error title>: <error text>".
[[noreturn]] void refuseEntry(std::string_view title, std::string_view text);

// One operation of the edit list: what the window's tool does, from the members. It
// reads every member it knows and calls refuseUnread() before it changes anything,
// and refuses with EditRefused ("<title>: <text>" where a dialog would show an error).
struct EditOperation {
  std::string_view op;
  void (*apply)(Controller& controller, EditMembers& members);
};

// Every operation the edit list knows, in the order the help lists them.
std::span<const EditOperation> editOperations();

// Applies a JSON array of edits, in order, each as the window's tool does it. Stops at
// the first edit refused and returns its reason as "edit N (op): reason", N counting
// from 1; edits before it stay applied (the caller writes nothing then). Members left
// out take the dialogs' and panels' defaults, the blast name `defaultBlastName`.
std::optional<std::string> applyEditList(Controller& controller, std::string_view json,
                                         std::span<const EditOperation> operations,
                                         std::string_view defaultBlastName = kInitialBlastName);

}  // namespace pelta
