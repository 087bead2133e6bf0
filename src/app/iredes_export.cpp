/*
 * Builds the IREDES export dialog's defaults, its form and the entries read back from its answer,
 * and turns confirmed entries into an XML file. Defaults take their names from the first hole's
 * blast. The form and the answer reader share field IDs and the kChecksumChoices table, so a
 * choice index maps back to the checksum shown at that position. Confirmation checks the entries
 * in dialog order and selects the chosen blast's holes. It then fills an IREDESPlan and calls the
 * supplied sorter only after every check has passed.
 */
#include "app/iredes_export.h"

#include <iterator>

#include "app/export_blast.h"

namespace pelta {

// A first hole in blast "B1" gives the file name "B1_XML" and the plan ID "B1". The site ID, check
// boxes and checksum keep the struct's defaults.
std::optional<IREDESExportFields> iredesExportDefaults(const HoleList& points) {
  if (points.empty()) return std::nullopt;
  IREDESExportFields fields;
  const std::string blast = points.front().entityName.str();
  fields.fileName = blast + "_XML";
  fields.planID = blast;
  fields.blast = defaultExportBlast(points);
  return fields;
}

namespace {

// The checksum list's entries, in the order it offers them.
constexpr IREDESChecksum kChecksumChoices[] = {IREDESChecksum::CRC32, IREDESChecksum::Zero,
                                               IREDESChecksum::None};

}  // namespace

Form iredesExportForm(const IREDESExportFields& shown, std::span<const std::string> blasts) {
  std::vector<std::string> checksums;
  std::size_t chosen = 0;
  // A checksum missing from the table leaves chosen at 0, the first entry.
  for (std::size_t i = 0; i < std::size(kChecksumChoices); ++i) {
    checksums.emplace_back(iredesChecksumName(kChecksumChoices[i]));
    if (kChecksumChoices[i] == shown.checksum) chosen = i;
  }
  // Without hole options no hole carries the drilling setting.
  FormField mwdOn = checkBoxField("mwdOn", kIREDESMwdOnLabel, shown.mwdOn);
  // Tied to the holeOptions box by its field ID, so both IDs must change together.
  mwdOn.enabledBy = "holeOptions";
  Form form{.id = std::string(kIREDESFormID), .title = std::string(kIREDESDialogTitle)};
  // The blast list is added only when exportBlastField gives one, and it then comes first.
  if (std::optional<FormField> blast = exportBlastField(blasts, shown.blast)) {
    form.fields.push_back(std::move(*blast));
  }
  form.fields.insert(
      form.fields.end(),
      {
          textField("fileName", kIREDESFileNameLabel, shown.fileName),
          textField("planID", kIREDESPlanIDLabel, shown.planID),
          textField("siteID", kIREDESSiteIDLabel, shown.siteID),
          checkBoxField("holeOptions", kIREDESHoleOptionsLabel, shown.holeOptions),
          std::move(mwdOn),
          choiceField("chksumValue", kIREDESChecksumLabel, std::move(checksums), chosen),
          helpLine("formatLine", kIREDESFormatLine),
      });
  return form;
}

IREDESExportFields iredesExportFieldsFromAnswer(const FormAnswer& answer,
                                                std::span<const std::string> blasts) {
  IREDESExportFields fields;
  fields.blast = exportBlastFromAnswer(blasts, answer);
  fields.fileName = answer.text("fileName");
  fields.planID = answer.text("planID");
  fields.siteID = answer.text("siteID");
  fields.holeOptions = answer.checked("holeOptions");
  fields.mwdOn = answer.checked("mwdOn");
  const std::size_t chosen = answer.choice("chksumValue");
  // An index beyond the table keeps the struct's default checksum.
  if (chosen < std::size(kChecksumChoices)) fields.checksum = kChecksumChoices[chosen];
  return fields;
}

HoleSorter sortHolesWith(HoleIDLess less) {
  // less is moved into the lambda, so the sorter holds its own copy.
  return [less = std::move(less)](const HoleList& points) { return holeOrderByID(points, less); };
}

std::variant<DialogError, ExportFile> confirmIREDESExport(
    const IREDESExportFields& fields, const HoleList& points, const HoleSorter& sortByID,
    std::chrono::system_clock::time_point now) {
  // Checks stop at the first failure. The file-name error carries an empty text.
  if (fields.fileName.empty()) {
    return DialogError{std::string(kFileNameErrorTitle), "", std::string(kFileNameErrorButton)};
  }
  if (fields.planID.empty()) {
    return DialogError{"Invalid Plan ID", "Please enter a Drill Plan ID.",
                       std::string(kErrorButton)};
  }
  if (fields.siteID.empty()) {
    return DialogError{"Invalid Site ID", "Please enter a Site ID.", std::string(kErrorButton)};
  }
  const std::variant<DialogError, ExportHoles> chosen = exportHoles(points, fields.blast);
  if (const auto* refused = std::get_if<DialogError>(&chosen)) return *refused;
  // The reference points into chosen, which lives until the function returns.
  const HoleList& holes = std::get<ExportHoles>(chosen).holes();
  IREDESPlan plan;
  plan.planID = fields.planID;
  plan.siteID = fields.siteID;
  plan.holeOptions = fields.holeOptions;
  plan.mwdOn = fields.mwdOn;
  plan.checksum = fields.checksum;
  plan.timeStamp = iredesTimeStamp(now);
  // sortByID runs only here, after every check has passed. The entry "B1_XML" names the file
  // "B1_XML.xml".
  return ExportFile{fields.fileName + ".xml",
                    convertPointsToIREDESXML(holes, plan, sortByID(holes))};
}

}  // namespace pelta
