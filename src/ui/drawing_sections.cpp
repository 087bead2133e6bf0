// The right panel's drawing sections: the fields and switches of the drawing tools,
// the removal switches and the three removal buttons.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "drawing/calculation.h"
#include "ui/colour_picker.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

namespace pelta {

namespace {

// Width for `widthInCharacters` zero digits in the field's font, plus 12 pixels. For example, if
// '0' advances 8 pixels, a width of 5 gives 40 + 12 = 52.
int fieldWidth(const QLineEdit* field, int widthInCharacters) {
  return field->fontMetrics().horizontalAdvance(QString(widthInCharacters, '0')) + 12;
}

// A caption and a text field side by side; the field reports each change.
QLineEdit* addField(QVBoxLayout* body, QWidget* owner, const QString& caption, const QString& id,
                    const QString& initial, int widthInCharacters) {
  // The trailing stretch keeps the fixed-width field against its caption instead of spreading
  // across the row.
  auto* row = new QHBoxLayout;
  row->setContentsMargins(10, 2, 10, 2);
  row->addWidget(new QLabel(caption, owner));
  auto* field = new QLineEdit(initial, owner);
  field->setObjectName(id);
  field->setFixedWidth(fieldWidth(field, widthInCharacters));
  row->addWidget(field);
  row->addStretch();
  body->addLayout(row);
  return field;
}

}  // namespace

// Adds two `Section` widgets to `panel`. "Drawing Tools" holds the fields, the colour button and
// the draw switches, and each edit goes to `controller_->setDrawingField` as UTF-8 text. "Drawing
// Removal" holds the delete switches and three buttons that call `controller_->pressButton`.
void MainWindow::buildDrawingSections(QVBoxLayout* panel, QWidget* owner) {
  // Each field is filled with these defaults before its connection is made, so the starting texts
  // are never reported through `textChanged`.
  const DrawingFieldTexts defaults;
  // The field id is captured by value, so each connection reports its own field.
  const auto reportField = [this](QLineEdit* field, DrawingField id) {
    connect(field, &QLineEdit::textChanged, this, [this, id](const QString& text) {
      controller_->setDrawingField(id, text.toStdString());
    });
  };

  auto* tools = new Section("Drawing Tools", owner);
  tools->setObjectName("drawingToolsSection");
  QVBoxLayout* body = tools->body();
  reportField(addField(body, tools, "Elevation (z):", "drawingElevation",
                       QString::fromStdString(defaults.elevation), 18),
              DrawingField::drawingElevation);

  auto* colourRow = new QHBoxLayout;
  colourRow->setContentsMargins(10, 2, 10, 2);
  colourRow->addWidget(new QLabel("Colour:", tools));
  auto* colour = new ColourButton("Drawing Colour", QString::fromStdString(defaults.colour), tools);
  colour->setObjectName("drawingColour");
  colour->setToolTip("Drawing Colour");
  // The colour is reported only when `colourChosen` fires, not while the button shows its default.
  connect(colour, &ColourButton::colourChosen, this, [this](const QString& chosen) {
    controller_->setDrawingField(DrawingField::drawingColour, chosen.toStdString());
  });
  colourRow->addWidget(colour);
  colourRow->addStretch();
  body->addLayout(colourRow);

  reportField(addField(body, tools, "Line Width:", "drawingLineWidth",
                       QString::fromStdString(defaults.lineWidth), 5),
              DrawingField::drawingLineWidth);
  body->addWidget(addModeSwitch(ModeSwitch::addPointDraw, tools));
  body->addWidget(addModeSwitch(ModeSwitch::addLineDraw, tools));
  body->addWidget(addModeSwitch(ModeSwitch::addPolyDraw, tools));

  // The radius stands beside the circle switch, between its caption and the switch.
  SwitchRow* circle = addModeSwitch(ModeSwitch::addCircleDraw, tools);
  body->addWidget(circle);
  // If the switch's layout is not a `QHBoxLayout`, the radius label and field are not created at
  // all. The three inserts put the label, the field and an 8-pixel gap at indexes 2, 3 and 4 of
  // that row.
  if (auto* circleRow = qobject_cast<QHBoxLayout*>(circle->layout())) {
    auto* radius = new QLineEdit(QString::fromStdString(defaults.radius), tools);
    radius->setObjectName("drawingRadius");
    radius->setFixedWidth(fieldWidth(radius, 5));
    reportField(radius, DrawingField::drawingRadius);
    circleRow->insertWidget(2, new QLabel("Radius(m):", tools));
    circleRow->insertWidget(3, radius);
    circleRow->insertSpacing(4, 8);
  }

  body->addWidget(addModeSwitch(ModeSwitch::addTextDraw, tools));
  auto* textColumn = new QVBoxLayout;
  textColumn->setContentsMargins(10, 2, 10, 4);
  textColumn->addWidget(new QLabel("Text:", tools));
  auto* text = new QLineEdit(QString::fromStdString(defaults.text), tools);
  text->setObjectName("drawingText");
  // `QLineEdit` refuses input beyond this length instead of truncating text already shown.
  text->setMaxLength(static_cast<int>(kMostDrawingTextUnits));
  reportField(text, DrawingField::drawingText);
  textColumn->addWidget(text);
  // The length is passed explicitly, so the help text needs no terminating null. `PlainText` keeps
  // any markup-like characters literal.
  auto* help = new QLabel(QString::fromUtf8(kCalculationHelpText.data(),
                                            static_cast<qsizetype>(kCalculationHelpText.size())),
                          tools);
  help->setObjectName("drawingTextHelp");
  help->setWordWrap(true);
  help->setTextFormat(Qt::PlainText);
  help->setTextInteractionFlags(Qt::TextSelectableByMouse);
  help->setStyleSheet("font-size: 10px;");
  textColumn->addWidget(help);
  body->addLayout(textColumn);
  panel->addWidget(tools);

  auto* removal = new Section("Drawing Removal", owner);
  removal->setObjectName("drawingRemovalSection");
  // The five delete switches stack in this order, one per drawing kind.
  for (ModeSwitch id :
       {ModeSwitch::deletePointDraw, ModeSwitch::deleteLineDraw, ModeSwitch::deletePolyDraw,
        ModeSwitch::deleteCircleDraw, ModeSwitch::deleteTextDraw}) {
    removal->body()->addWidget(addModeSwitch(id, removal));
  }
  auto* buttons = new QGridLayout;
  buttons->setContentsMargins(10, 4, 10, 4);
  const struct {
    const char* id;
    const char* text;
    ButtonControl control;
  } removalButtons[] = {{"deletePointButton", "Point", ButtonControl::deletePointButton},
                        {"deleteObjectButton", "Object", ButtonControl::deleteObjectButton},
                        {"deleteAllButton", "All", ButtonControl::deleteAllButton}};
  // The count 3 matches the three entries of `removalButtons`, and each entry takes one column of
  // row 0.
  for (int column = 0; column < 3; ++column) {
    const auto& b = removalButtons[column];
    auto* button = new QPushButton(b.text, removal);
    button->setObjectName(b.id);
    button->setCursor(Qt::PointingHandCursor);
    // Only the "All" button gets the `look` property with the value "red".
    if (b.control == ButtonControl::deleteAllButton) button->setProperty("look", "red");
    // Copying the control into a local lets the lambda capture it by value.
    const ButtonControl control = b.control;
    connect(button, &QPushButton::clicked, this,
            [this, control] { controller_->pressButton(control); });
    buttons->addWidget(button, 0, column);
    // Equal stretch on each column makes the three buttons share the row width evenly.
    buttons->setColumnStretch(column, 1);
  }
  removal->body()->addLayout(buttons);
  panel->addWidget(removal);
}

}  // namespace pelta
