#include "app/iredes_export.h"

namespace pelta {

std::optional<IREDESExportFields> iredesExportDefaults(const HoleList& points) {
  if (points.empty()) return std::nullopt;
  IREDESExportFields fields;
  const std::string blast = points.front().entityName.str();
  fields.fileName = blast + "_XML";
  fields.planID = blast;
  return fields;
}

HoleSorter sortHolesWith(HoleIDLess less) {
  return [less = std::move(less)](const HoleList& points) { return holeOrderByID(points, less); };
}

std::variant<DialogError, ExportFile> confirmIREDESExport(
    const IREDESExportFields& fields, const HoleList& points, const HoleSorter& sortByID,
    std::chrono::system_clock::time_point now) {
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
  IREDESPlan plan;
  plan.planID = fields.planID;
  plan.siteID = fields.siteID;
  plan.holeOptions = fields.holeOptions;
  plan.mwdOn = fields.mwdOn;
  plan.checksum = fields.checksum;
  plan.timeStamp = iredesTimeStamp(now);
  return ExportFile{fields.fileName + ".xml",
                    convertPointsToIREDESXML(points, plan, sortByID(points))};
}

}  // namespace pelta
