#pragma once

#include <string>

#include "view/sheet.h"

class QWidget;

namespace pelta {

// Shows the sheet in Qt's print preview, on the sheet's paper; its print button prints.
void previewSheet(QWidget* parent, Sheet& sheet);

// Asks for a printer with the system's print dialog and prints the sheet on its paper.
// False, with the reason in `failure`, when printing failed; a cancelled dialog is no
// failure.
bool printSheet(QWidget* parent, Sheet& sheet, std::string& failure);

}  // namespace pelta
