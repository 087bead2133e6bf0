#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/form.h"
#include "ui/dialogs.h"

class QWidget;

namespace pelta {

// Shows any form of the core in the common dialog look: a two-column grid of captions
// and controls, help lines across both columns, then the buttons. Each control is
// named after its field id, the dialog after the form id.
class FormDialog : public DarkDialog {
  Q_OBJECT

 public:
  FormDialog(QWidget* parent, const Form& form);

  // The entries as they stand now.
  FormAnswer answer() const;

 private:
  struct Entry {
    std::string id;
    FieldKind kind;
    QWidget* control;
  };
  std::vector<Entry> entries_;
};

// Shows `form` modally: its entries at the confirm button, nothing when it is
// cancelled or closed.
std::optional<FormAnswer> askFormDialog(QWidget* parent, const Form& form);

}  // namespace pelta
