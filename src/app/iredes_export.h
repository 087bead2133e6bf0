#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/export_dialog.h"
#include "app/form.h"
#include "formats/iredes_xml.h"
#include "model/blast_hole.h"

namespace pelta {

// The IREDES export dialog, `saveIREDESPopup`, as the controller drives it:
//   1. fields = iredesExportDefaults(points); nothing means the hole list is empty
//      and the dialog does not open;
//   2. ask iredesExportForm(fields); "Cancel" ends it, nothing is written;
//   3. on "Confirm", confirmIREDESExport(iredesExportFieldsFromAnswer(answer), ...)
//      gives the error to show or the file to save.
// Nothing of this dialog is remembered between uses.

inline constexpr std::string_view kIREDESFormID = "saveIREDESPopup";
inline constexpr std::string_view kIREDESDialogTitle = "Export IREDES file?";
inline constexpr std::string_view kIREDESFormatLine =
    "This is an XML file in the format of an Epiroc Drill Plan Export";

// The labels of the dialog's entries, in dialog order.
inline constexpr std::string_view kIREDESFileNameLabel = "File Name";
inline constexpr std::string_view kIREDESPlanIDLabel = "Drill Plan ID";
inline constexpr std::string_view kIREDESSiteIDLabel = "Site ID";
inline constexpr std::string_view kIREDESHoleOptionsLabel = "Hole Options On (required for mwd)";
inline constexpr std::string_view kIREDESMwdOnLabel = "Set Measure While Drilling On";
inline constexpr std::string_view kIREDESChecksumLabel = "Checksum Type:";

struct IREDESExportFields {
  std::string fileName;
  std::string planID;
  std::string siteID = "SiteName";
  bool holeOptions = true;
  bool mwdOn = true;
  IREDESChecksum checksum = IREDESChecksum::CRC32;
  // The blast whose holes the plan holds (app/export_blast.h); nothing: every hole.
  std::optional<std::string> blast;

  bool operator==(const IREDESExportFields&) const = default;
};

// The dialog's entries when it opens, names from the first hole's blast, the blast
// chosen as defaultExportBlast says; nothing when the hole list is empty.
std::optional<IREDESExportFields> iredesExportDefaults(const HoleList& points);

// The dialog showing `shown`: the "Blast" list when `blasts` (the design's, see
// blastNamesOf) are more than one, three text fields, two check boxes (the drilling
// setting takes input only with hole options on), the checksum list and the format line.
Form iredesExportForm(const IREDESExportFields& shown, std::span<const std::string> blasts = {});

// The entries of a confirmed iredesExportForm of the same blasts.
IREDESExportFields iredesExportFieldsFromAnswer(const FormAnswer& answer,
                                                std::span<const std::string> blasts = {});

// Puts the holes in the plan's order: by hole ID in the user's collation (see
// holeOrderByID). Called only once the entries are accepted.
using HoleSorter = std::function<HoleOrder(const HoleList& points)>;

// A sorter that compares IDs with `less`.
HoleSorter sortHolesWith(HoleIDLess less);

// "Confirm": the first failed check in order (file name, Drill Plan ID, Site ID, each
// refused when empty; the blast, see exportHoles) or the document of the blast's holes
// stamped with the local time `now`, named after the entry plus ".xml".
std::variant<DialogError, ExportFile> confirmIREDESExport(
    const IREDESExportFields& fields, const HoleList& points, const HoleSorter& sortByID,
    std::chrono::system_clock::time_point now);

}  // namespace pelta
