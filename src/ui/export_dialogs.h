#pragma once

#include <optional>

#include "app/aqm_export.h"
#include "app/iredes_export.h"

class QWidget;

namespace pelta {

// The "Export AQM file?" dialog shown with `shown`; the entries at "Confirm", or
// nothing at "Cancel".
std::optional<AQMExportFields> askAQMExportDialog(QWidget* parent, const AQMExportFields& shown);

// The "Export IREDES file?" dialog.
std::optional<IREDESExportFields> askIREDESExportDialog(QWidget* parent,
                                                        const IREDESExportFields& shown);

}  // namespace pelta
