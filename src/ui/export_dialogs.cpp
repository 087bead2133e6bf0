/*
 * Builds the AQM and IREDES export dialogs on `DarkDialog`. Each function fills a two-column grid
 * with captions and controls seeded from `shown`, then runs `exec()`. Only on Accepted does it
 * read the controls back into a newly built fields struct. The `Grid` helper carries the next free
 * row between calls, so rows appear in the order of the `add` and `addLine` calls. Every control
 * is parented to the stack dialog, which stays alive until its values have been read.
 */
#include "ui/export_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/dialogs.h"

namespace pelta {

namespace {

// Uses the view's size rather than a terminating null, so views into longer texts convert
// correctly.
QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text) { return text.toStdString(); }

// `row` starts at 0 and each call advances it by one. `add` places the caption in column 0 and the
// control in column 1; `addLine` spans both columns.
struct Grid {
  QGridLayout* layout;
  QWidget* owner;
  int row = 0;

  void add(std::string_view label, QWidget* control) {
    auto* caption = new QLabel(qText(label), owner);
    layout->addWidget(caption, row, 0);
    layout->addWidget(control, row, 1);
    // As the buddy, the caption passes focus to the control when its mnemonic is used.
    caption->setBuddy(control);
    ++row;
  }
  void addLine(std::string_view text) {
    auto* line = new QLabel(qText(text), owner);
    line->setWordWrap(true);
    layout->addWidget(line, row++, 0, 1, 2);
  }
};

QLineEdit* textField(QWidget* owner, const std::string& text, const char* id) {
  auto* field = new QLineEdit(QString::fromStdString(text), owner);
  field->setObjectName(id);
  field->setMinimumWidth(220);
  return field;
}

QCheckBox* checkBox(QWidget* owner, bool on, const char* id) {
  auto* box = new QCheckBox(owner);
  box->setObjectName(id);
  box->setChecked(on);
  return box;
}

}  // namespace

std::optional<AQMExportFields> askAQMExportDialog(QWidget* parent, const AQMExportFields& shown) {
  DarkDialog dialog(parent, qText(kAQMDialogTitle));
  dialog.setObjectName("saveAQMPopup");
  auto* layout = new QGridLayout;
  dialog.content()->addLayout(layout);
  Grid grid{layout, &dialog};
  auto* fileName = textField(&dialog, shown.fileName, "fileName");
  auto* blastName = textField(&dialog, shown.blastName, "blastName");
  auto* patternName = textField(&dialog, shown.patternName, "patternName");
  auto* materialType = textField(&dialog, shown.materialType, "materialType");
  auto* instruction = textField(&dialog, shown.instruction, "instruction");
  grid.add(kAQMFileNameLabel, fileName);
  grid.add(kAQMBlastNameLabel, blastName);
  grid.add(kAQMPatternNameLabel, patternName);
  grid.add(kAQMMaterialTypeLabel, materialType);
  grid.add(kAQMInstructionLabel, instruction);
  grid.addLine(kAQMColumnsLine);
  auto* useType = checkBox(&dialog, shown.useHoleTypeAsInstruction, "useHoleTypeAsInstruction");
  auto* writeIgnore = checkBox(&dialog, shown.writeIgnoreColumn, "writeIgnoreColumn");
  grid.add(kAQMUseHoleTypeLabel, useType);
  grid.add(kAQMWriteIgnoreLabel, writeIgnore);
  // Each dropdown lists every name of `kAQMColumnNames` and selects the index equal to the
  // `AQMColumn` value. Reading casts the index straight back, so the name order must match the
  // enum values. For example, `columnOrder[0]` with value 2 shows the third name in
  // `column1Dropdown`.
  std::array<QComboBox*, kAQMColumnCount> columns{};
  for (std::size_t i = 0; i < kAQMColumnCount; ++i) {
    auto* list = new QComboBox(&dialog);
    // Names are 1-based: slot 0 is "column1Dropdown".
    list->setObjectName(QString("column%1Dropdown").arg(i + 1));
    for (std::string_view name : kAQMColumnNames) list->addItem(qText(name));
    list->setCurrentIndex(static_cast<int>(shown.columnOrder[i]));
    columns[i] = list;
    grid.add(aqmColumnLabel(i), list);
  }
  dialog.addButtons("Confirm", "Cancel");
  // Cancel, Escape and the close button all give a non-Accepted result and so `nullopt`.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;

  // `entered` starts default-constructed, so any member not read back below holds its default, not
  // the value from `shown`.
  AQMExportFields entered;
  entered.fileName = utf8(fileName->text());
  entered.blastName = utf8(blastName->text());
  entered.patternName = utf8(patternName->text());
  entered.materialType = utf8(materialType->text());
  entered.instruction = utf8(instruction->text());
  entered.useHoleTypeAsInstruction = useType->isChecked();
  entered.writeIgnoreColumn = writeIgnore->isChecked();
  for (std::size_t i = 0; i < kAQMColumnCount; ++i) {
    entered.columnOrder[i] = static_cast<AQMColumn>(columns[i]->currentIndex());
  }
  return entered;
}

std::optional<IREDESExportFields> askIREDESExportDialog(QWidget* parent,
                                                        const IREDESExportFields& shown) {
  DarkDialog dialog(parent, qText(kIREDESDialogTitle));
  dialog.setObjectName("saveIREDESPopup");
  auto* layout = new QGridLayout;
  dialog.content()->addLayout(layout);
  Grid grid{layout, &dialog};
  auto* fileName = textField(&dialog, shown.fileName, "fileName");
  auto* planID = textField(&dialog, shown.planID, "planID");
  auto* siteID = textField(&dialog, shown.siteID, "siteID");
  auto* holeOptions = checkBox(&dialog, shown.holeOptions, "holeOptions");
  auto* mwdOn = checkBox(&dialog, shown.mwdOn, "mwdOn");
  auto* checksum = new QComboBox(&dialog);
  checksum->setObjectName("chksumValue");
  // Each item stores its enum value as item data. Selection and reading go through that data, so
  // they do not depend on the list order.
  for (IREDESChecksum type : {IREDESChecksum::CRC32, IREDESChecksum::Zero, IREDESChecksum::None}) {
    checksum->addItem(qText(iredesChecksumName(type)), static_cast<int>(type));
  }
  // `findData` returns -1 for a value outside these three, which leaves no item selected.
  checksum->setCurrentIndex(checksum->findData(static_cast<int>(shown.checksum)));
  grid.add(kIREDESFileNameLabel, fileName);
  grid.add(kIREDESPlanIDLabel, planID);
  grid.add(kIREDESSiteIDLabel, siteID);
  grid.add(kIREDESHoleOptionsLabel, holeOptions);
  grid.add(kIREDESMwdOnLabel, mwdOn);
  grid.add(kIREDESChecksumLabel, checksum);
  grid.addLine(kIREDESFormatLine);
  // Without hole options no hole carries the drilling setting.
  mwdOn->setEnabled(holeOptions->isChecked());
  QObject::connect(holeOptions, &QCheckBox::toggled, mwdOn, &QWidget::setEnabled);
  dialog.addButtons("Confirm", "Cancel");
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;

  IREDESExportFields entered;
  entered.fileName = utf8(fileName->text());
  entered.planID = utf8(planID->text());
  entered.siteID = utf8(siteID->text());
  entered.holeOptions = holeOptions->isChecked();
  entered.mwdOn = mwdOn->isChecked();
  // Reads the enum back from the item data, not from the row index.
  entered.checksum = static_cast<IREDESChecksum>(checksum->currentData().toInt());
  return entered;
}

}  // namespace pelta
