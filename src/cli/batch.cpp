/*
 * Runs the command-line batch. Arguments are checked against a table of known options. A
 * controller is built with a store in memory and a UiPort that only answers the blast-name prompt.
 * Panel settings, timing settings and monitors are applied, then every file is loaded with a
 * single time refresh at the end. After that an optional edit list is applied and contours are
 * recalculated. Every requested output is built in memory before any is written. Any error becomes
 * one line on the error stream and exit status 2, while --help prints the usage text and returns
 * 0.
 */
#include "cli/batch.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <variant>

#include <QString>

#include "app/aqm_export.h"
#include "app/blast_name_prompt.h"
#include "app/cad_exchange.h"
#include "app/controller.h"
#include "app/drawing_files.h"
#include "app/edit_list.h"
#include "app/export_blast.h"
#include "app/file_loading.h"
#include "app/iredes_export.h"
#include "app/time_refresh.h"
#include "cli/output_files.h"
#include "cli/render_output.h"
#include "cli/sheet_output.h"
#include "cli/timing_check_json.h"
#include "exchange/ogr_exchange.h"
#include "formats/drawing_file.h"
#include "formats/file_kind.h"
#include "formats/hole_csv.h"
#include "model/diagnostics.h"
#include "model/name_text.h"
#include "model/number_text.h"
#include "model/utf8_text.h"
#include "timing/time_chart_bins.h"
#include "ui/collation.h"

namespace pelta {

namespace {

// Printed unchanged for --help. Parsing reads only kOptions and kOutputSettings, so an option
// described here but missing from those tables is still rejected as unknown.
constexpr const char* kUsage =
    "Usage: pelta2d-cli [OPTIONS] FILE...\n"
    "\n"
    "Loads each FILE in order as the window's file chooser does (.csv or .CSV hole files,\n"
    ".pdw, .PDW, .txt or .TXT drawing files, .dxf or .DXF CAD drawings), runs the time\n"
    "refresh once and writes the requested outputs. OUT \"-\" is standard output.\n"
    "\n"
    "  --blast NAME     blast name for hole files without a 14-field line (default BlastName0)\n"
    "  --holes OUT      the 14-column hole file\n"
    "  --all OUT        the all-data report\n"
    "  --measured OUT   the measured-data report\n"
    "  --drawing OUT    the drawing file (.pdw) of every drawing loaded\n"
    "  --times OUT      one line per hole key: combinedHoleID,time (\"null\" when none)\n"
    "  --interval MS    contour interval in ms, a whole number from 5 to 1000 (default 100)\n"
    "  --first-movement M\n"
    "                   first-movement arrow length in metres, from 1 to 5 (default 2)\n"
    "  --contours OUT   one line per contour segment: level,x1,y1,x2,y2\n"
    "  --arrows OUT     one line per first-movement arrow: x1,y1,x2,y2\n"
    "  --windows OUT    one line per bar of the time chart: start,count (start in ms)\n"
    "  --dxf OUT        the design as a DXF drawing (holes, ties, labels, contours,\n"
    "                   first-movement arrows and drawings, one layer each)\n"
    "  --gpkg OUT       the design as a GeoPackage (holes, ties, contours and drawings)\n"
    "    --time-window MS  the chart's window, a whole number from 1 to 25 (default 8)\n"
    "  --timing-check OUT.json\n"
    "                   the timing check as JSON: holes and charge per sliding window of the\n"
    "                   chart's width (--time-window) against the limits, the smallest gap,\n"
    "                   and the predicted ground vibration at monitoring points\n"
    "    --max-holes N    holes allowed per window, a whole number (default 0: no limit)\n"
    "    --max-kg KG      kilograms allowed per window (default 0: no limit)\n"
    "    --charge KG      the charge of holes without a measured mass (default 0)\n"
    "    --monitor NAME,X,Y[,LIMIT]   a monitoring point with its PPV limit in mm/s\n"
    "                     (default 10); may be repeated\n"
    "    --site-k K, --site-b B   the site constants of PPV = K (D / sqrt(Q))^-B\n"
    "                     (default 1140 and 1.6), each above 0\n"
    "  --aqm OUT        the AQM drill file, with the export dialog's entries unless given:\n"
    "    --aqm-blast T, --aqm-pattern T   Blast Name, Pattern Name (default: first hole's blast)\n"
    "    --aqm-material T, --aqm-instruction T   (default Material, Instruction)\n"
    "    --aqm-use-type   the hole type as instruction\n"
    "    --aqm-no-ignore  leave \"Ignore\" columns out of the lines\n"
    "    --aqm-columns K1,...,K11   the eleven column kinds in order, from: Angle, Azimuth,\n"
    "                     Blast, Diameter, Easting, Elevation, Ignore, Instruction,\n"
    "                     Material Type, Name, Northing, Pattern\n"
    "  --iredes OUT     the IREDES drill plan (XML):\n"
    "    --plan-id T      Drill Plan ID (default: first hole's blast)\n"
    "    --site-id T      Site ID (default SiteName)\n"
    "    --checksum C     CRC32 (default), ZERO (\"0\") or NONE (empty checksum element)\n"
    "    --no-hole-options, --no-mwd   the dialog's two switches turned off\n"
    "  --export-blast NAME  --aqm and --iredes hold the holes of this blast only (default:\n"
    "                   every hole, refused when a hole ID repeats in a design of several\n"
    "                   blasts); the entries' defaults come from its first hole\n"
    "  --render OUT.png the plan view as the window would draw it, as a PNG image\n"
    "    --size WxH     its size in pixels (default 1060x792)\n"
    "    --show LIST    display options to turn on, e.g. display1,display2A,display5A\n"
    "                   (default display1; an empty list shows no labels)\n"
    "    --dark         the dark theme\n"
    "    --scale S      pixels per metre (default 5)\n"
    "    --centre X,Y   world point at the middle (default: where the last file loaded\n"
    "                   put it: the mean of the collars, or of the drawing vertices)\n"
    "  --sheet OUT      a plan sheet at a true scale, as PDF (OUT.pdf) or SVG (OUT.svg), as\n"
    "                   the window's \"Print Sheet\" dialog makes it; --show and --centre\n"
    "                   as for --render (a sheet is always light: --dark is refused)\n"
    "    --page P       A4, A3 (default), A2, A1, A0, Letter or Tabloid\n"
    "    --landscape    the page turned on its side (default portrait)\n"
    "    --sheet-scale N  the N of 1:N, or fit (default): the largest of 1:100, 1:200,\n"
    "                   1:250, 1:500, 1:1000, 1:2000, 1:2500, 1:5000, 1:10000 that shows all\n"
    "    --title T, --sheet-blast T, --designer T, --date T, --notes T\n"
    "                   the title block's entries (default Blast Plan, the first hole's\n"
    "                   blast, none, today, none)\n"
    "    --hole-table   pages of the hole table after the plan\n"
    "    --time-chart   the time chart panel, of --time-window ms windows\n"
    "  --apply EDITS.json  after loading, apply a JSON array of edits in order, each as\n"
    "                   the window's tool does it; with it, no FILE is needed. Holes are\n"
    "                   named by KEY, blast name + \":::\" + hole ID (the first such hole):\n"
    "    {\"op\": \"tie\", \"from\": KEY, \"to\": KEY, \"delay\": \"25\", \"colour\": "
    "\"#FF0000\"}\n"
    "                   ties \"to\" from \"from\" (the same hole: a start hole)\n"
    "    {\"op\": \"tieLine\", \"from\": KEY, \"to\": KEY, \"delay\": \"25\",\n"
    "     \"colour\": \"#FF0000\", \"connectDistance\": 1}\n"
    "                   chains the holes within connectDistance m (0.1 to 20) of the line\n"
    "                   from \"from\" to \"to\"; \"delay\" is read as the Delay field reads it\n"
    "                   (its leading whole number); members left out take the panel's\n"
    "                   defaults\n"
    "    {\"op\": \"addMonitor\", \"name\": \"House\", \"x\": 0, \"y\": 30, \"limit\": 5}\n"
    "                   places a monitoring point as the \"Monitor\" tool's dialog does;\n"
    "                   \"name\" defaults to the next free M1, M2, ..., \"limit\" (mm/s) to 10\n"
    "    {\"op\": \"removeMonitor\", \"name\": \"House\"}\n"
    "                   removes the monitoring point of that name\n"
    "    {\"op\": \"undo\"}, {\"op\": \"redo\"}\n"
    "                   take back, or make again, the last edit, as the window's Undo and\n"
    "                   Redo do (refused when there is none)\n"
    "    Members left out of any edit take the dialog's or panel's defaults, never what\n"
    "    an earlier edit entered. The README lists every edit.\n"
    "  --help           this text\n";

// A reason to stop, reported as one line.
struct BatchError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Controls how parseOptions stores an option. A Value option is stored once in `values`, and a
// Values option is appended to `lists`. An Output option is kept in command-line order in
// `outputs`, and a Flag option goes into `flags`.
enum class OptionKind {
  Value,   // --name VALUE: a setting
  Values,  // --name VALUE, as often as wanted: a setting of several entries
  Output,  // --name OUT: something to write
  Flag,    // --name: a switch
};

struct OptionSpec {
  std::string_view name;
  OptionKind kind;
};

// Every option the command knows. Outputs are written in the order given.
// Two rows to a line keep the tables short.
// clang-format off
constexpr OptionSpec kOptions[] = {
    {"--blast", OptionKind::Value},          {"--holes", OptionKind::Output},
    {"--all", OptionKind::Output},           {"--measured", OptionKind::Output},
    {"--times", OptionKind::Output},         {"--aqm", OptionKind::Output},
    {"--aqm-blast", OptionKind::Value},      {"--aqm-pattern", OptionKind::Value},
    {"--aqm-material", OptionKind::Value},   {"--aqm-instruction", OptionKind::Value},
    {"--aqm-use-type", OptionKind::Flag},    {"--aqm-no-ignore", OptionKind::Flag},
    {"--aqm-columns", OptionKind::Value},    {"--iredes", OptionKind::Output},
    {"--plan-id", OptionKind::Value},        {"--site-id", OptionKind::Value},
    {"--checksum", OptionKind::Value},       {"--no-hole-options", OptionKind::Flag},
    {"--no-mwd", OptionKind::Flag},          {"--interval", OptionKind::Value},
    {"--first-movement", OptionKind::Value}, {"--contours", OptionKind::Output},
    {"--arrows", OptionKind::Output},        {"--render", OptionKind::Output},
    {"--size", OptionKind::Value},           {"--show", OptionKind::Value},
    {"--dark", OptionKind::Flag},            {"--scale", OptionKind::Value},
    {"--centre", OptionKind::Value},         {"--apply", OptionKind::Value},
    {"--windows", OptionKind::Output},       {"--time-window", OptionKind::Value},
    {"--drawing", OptionKind::Output},       {"--sheet", OptionKind::Output},
    {"--dxf", OptionKind::Output},           {"--gpkg", OptionKind::Output},
    {"--page", OptionKind::Value},           {"--landscape", OptionKind::Flag},
    {"--sheet-scale", OptionKind::Value},    {"--title", OptionKind::Value},
    {"--sheet-blast", OptionKind::Value},    {"--designer", OptionKind::Value},
    {"--date", OptionKind::Value},           {"--notes", OptionKind::Value},
    {"--hole-table", OptionKind::Flag},      {"--time-chart", OptionKind::Flag},
    {"--timing-check", OptionKind::Output},  {"--max-holes", OptionKind::Value},
    {"--max-kg", OptionKind::Value},         {"--charge", OptionKind::Value},
    {"--monitor", OptionKind::Values},       {"--site-k", OptionKind::Value},
    {"--site-b", OptionKind::Value},         {"--export-blast", OptionKind::Value},
};

// Settings of outputs, which mean nothing without one of them.
constexpr std::pair<std::string_view, std::string_view> kOutputSettings[] = {
    {"--aqm-blast", "--aqm"},       {"--aqm-pattern", "--aqm"},        {"--aqm-material", "--aqm"},
    {"--aqm-instruction", "--aqm"}, {"--aqm-use-type", "--aqm"},       {"--aqm-no-ignore", "--aqm"},
    {"--aqm-columns", "--aqm"},     {"--plan-id", "--iredes"},         {"--site-id", "--iredes"},
    {"--checksum", "--iredes"},     {"--no-hole-options", "--iredes"}, {"--no-mwd", "--iredes"},
    {"--size", "--render"},         {"--show", "--render"},            {"--dark", "--render"},
    {"--scale", "--render"},        {"--centre", "--render"},          {"--time-window", "--windows"},
    {"--show", "--sheet"},          {"--centre", "--sheet"},
    {"--page", "--sheet"},          {"--landscape", "--sheet"},        {"--sheet-scale", "--sheet"},
    {"--title", "--sheet"},         {"--sheet-blast", "--sheet"},      {"--designer", "--sheet"},
    {"--date", "--sheet"},          {"--notes", "--sheet"},            {"--hole-table", "--sheet"},
    {"--time-chart", "--sheet"},    {"--time-window", "--sheet"},
    {"--time-window", "--timing-check"}, {"--max-holes", "--timing-check"},
    {"--max-kg", "--timing-check"},      {"--charge", "--timing-check"},
    {"--monitor", "--timing-check"},     {"--site-k", "--timing-check"},
    {"--site-b", "--timing-check"},
    {"--export-blast", "--aqm"},         {"--export-blast", "--iredes"},
};
// clang-format on

struct Output {
  // The option as spelled in kOptions, such as "--holes"; outputText later uses it to choose the
  // writer.
  std::string option;
  std::string path;
};

// The parsed command line. The maps use std::less<> so lookups by string_view need no temporary
// string.
struct Options {
  std::map<std::string, std::string, std::less<>> values;
  std::map<std::string, std::vector<std::string>, std::less<>> lists;  // Values options
  std::set<std::string, std::less<>> flags;
  std::vector<Output> outputs;
  std::vector<std::string> files;
  bool help = false;

  // Returns a copy of the value, or nothing when the option was not given.
  std::optional<std::string> value(std::string_view name) const {
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool flag(std::string_view name) const { return flags.contains(name); }
  std::vector<std::string> list(std::string_view name) const {
    const auto it = lists.find(name);
    return it == lists.end() ? std::vector<std::string>() : it->second;
  }
  // Outputs are not counted here. Every setting in kOutputSettings is a Value, Values or Flag
  // option, so these three containers are enough.
  bool given(std::string_view name) const {
    return values.contains(name) || flags.contains(name) || lists.contains(name);
  }
};

// A linear scan of kOptions. It returns nullptr for any name that is not in the table, including
// short forms other than "-h".
const OptionSpec* findOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Reads the arguments left to right, then checks them as a whole. The checks are: there are
// inputs, no two outputs share a path, --dark is not combined with --sheet, and every output
// setting has one of its outputs. For example, "--interval=50" and "--interval 50" both store
// "50", but giving --interval twice throws.
Options parseOptions(const std::vector<std::string>& args) {
  Options options;
  bool onlyFiles = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and any argument not starting with "-" are input files, and so is every argument
    // after "--".
    if (onlyFiles || arg == "-" || !arg.starts_with("-")) {
      options.files.push_back(arg);
      continue;
    }
    // The "--" marker itself is dropped and is not kept as a file name.
    if (arg == "--") {
      onlyFiles = true;
      continue;
    }
    // "-h" is accepted even though it is not in kOptions. Help does not stop the loop, so a later
    // unknown option still throws.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Only long options are split, at the first '=': "--monitor=a=b" gives the value "a=b". A
    // single-dash argument keeps its '=' and then fails the table lookup.
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const OptionSpec* option = findOption(name);
    if (option == nullptr) throw BatchError("unknown option: " + name);
    if (option->kind == OptionKind::Flag) {
      // A flag with "=value", such as "--dark=1", is refused rather than read as on or off.
      if (value) throw BatchError("option " + name + " takes no value");
      options.flags.insert(name);
      continue;
    }
    // Without '=', the next argument is taken as the value even when it starts with "-". For
    // example, "--blast --holes" sets the blast name to "--holes".
    if (!value) {
      if (i + 1 >= args.size()) throw BatchError("option " + name + " needs a value");
      value = args[++i];
    }
    if (option->kind == OptionKind::Values) {
      options.lists[name].push_back(*value);
      continue;
    }
    if (option->kind == OptionKind::Value) {
      // emplace does not overwrite an existing entry, so a Value option given twice is an error
      // instead of the last one winning.
      if (!options.values.emplace(name, *value).second) {
        throw BatchError("option " + name + " is given more than once");
      }
      continue;
    }
    // What remains is an Output option. It needs a non-empty path, and each output option may
    // appear only once.
    if (value->empty()) throw BatchError("option " + name + " needs a file name");
    for (const Output& output : options.outputs) {
      if (output.option == name) throw BatchError("option " + name + " is given more than once");
    }
    options.outputs.push_back({name, *value});
  }
  // An edit list may build a design from nothing.
  if (!options.help && options.files.empty() && !options.value("--apply")) {
    throw BatchError("no input files");
  }
  std::vector<OutputFile> places;
  // A reason from findSharedOutputPath ends the run before any file is read.
  for (const Output& output : options.outputs) places.push_back({output.option, output.path, {}});
  if (const std::optional<std::string> shared = findSharedOutputPath(places)) {
    throw BatchError(*shared);
  }
  const bool sheet = std::any_of(options.outputs.begin(), options.outputs.end(),
                                 [](const Output& o) { return o.option == "--sheet"; });
  if (sheet && options.flag("--dark")) {
    throw BatchError("--dark cannot be used with --sheet: a sheet is drawn on white paper");
  }
  // A setting may serve several outputs: one of them is enough.
  for (const auto& [setting, first] : kOutputSettings) {
    // All rows for this setting are gathered, so the message names every output it serves. For
    // example, --time-window alone throws "option --time-window needs --windows, --sheet or
    // --timing-check". The outer loop reaches a repeated setting once per row, but its first visit
    // already either passes or throws.
    if (!options.given(setting)) continue;
    bool requested = false;
    std::vector<std::string_view> serves;
    for (const auto& [other, output] : kOutputSettings) {
      if (other != setting) continue;
      requested = requested || std::any_of(options.outputs.begin(), options.outputs.end(),
                                           [&](const Output& o) { return o.option == output; });
      serves.push_back(output);
    }
    if (requested) continue;
    // "--a", "--a or --b", "--a, --b or --c".
    std::string needs;
    for (std::size_t i = 0; i < serves.size(); ++i) {
      // The first output gets no separator, the last gets " or " and the others get ", ". With two
      // outputs this gives "--aqm or --iredes".
      needs += i == 0 ? "" : i + 1 == serves.size() ? " or " : ", ";
      needs += serves[i];
    }
    throw BatchError("option " + std::string(setting) + " needs " + needs);
  }
  return options;
}

// The blast name that answers the prompt: --blast, trimmed, or the start value.
std::string blastNameOption(const Options& options) {
  // Without --blast, the prompt's start value is used. A given name is trimmed and must be
  // non-empty and pass nameTextProblem, and the trimmed text is returned.
  const std::optional<std::string> given = options.value("--blast");
  if (!given) return std::string(kInitialBlastName);
  const std::string_view trimmed = trimWhiteSpace(*given);
  if (trimmed.empty()) throw BatchError("the blast name cannot be empty or contain only spaces");
  if (std::optional<std::string> problem = nameTextProblem(trimmed, "blast name")) {
    throw BatchError(*problem);
  }
  return std::string(trimmed);
}

// The panel settings given as options, checked against their sliders' ranges.
void applySettings(const Options& options, AppState& state) {
  // Each value is read as a finite number first, then checked for being whole and in range. For
  // example, "50.0" passes as 50, while "50.5" and "4" are refused.
  if (const std::optional<std::string> given = options.value("--interval")) {
    const std::optional<double> value = readFiniteNumber(*given);
    if (!value || *value != std::floor(*value) || *value < 5 || *value > 1000) {
      throw BatchError("--interval must be a whole number of milliseconds from 5 to 1000: " +
                       *given);
    }
    // The range check keeps the conversion to int within bounds.
    state.intervalAmount = static_cast<int>(*value);
  }
  if (const std::optional<std::string> given = options.value("--first-movement")) {
    const std::optional<double> value = readFiniteNumber(*given);
    // The arrow length need not be whole, so 1.5 is accepted.
    if (!value || *value < 1 || *value > 5) {
      throw BatchError("--first-movement must be a number of metres from 1 to 5: " + *given);
    }
    state.firstMovementSize = *value;
  }
  if (const std::optional<std::string> given = options.value("--time-window")) {
    const std::optional<double> value = readFiniteNumber(*given);
    if (!value || *value != std::floor(*value) || *value < 1 || *value > 25) {
      throw BatchError("--time-window must be a whole number of milliseconds from 1 to 25: " +
                       *given);
    }
    // This is the chart's window, which the timing check also uses as its own.
    state.settings.timeRange = static_cast<int>(*value);
  }
}

// The timing check's limits, charge and site constants, each checked when given.
void applyTimingSettings(const Options& options, AppState& state) {
  // Each option is tied to its Timing Check field, so the command reads values with the same rules
  // and reasons as the section. For example, "--max-holes 2.5" throws "--max-holes must be a whole
  // number, 0 or more: 2.5".
  const std::pair<std::string_view, TimingCheckField> settings[] = {
      {"--max-holes", TimingCheckField::maxHolesPerWindow},
      {"--max-kg", TimingCheckField::maxKgPerWindow},
      {"--charge", TimingCheckField::chargePerHole},
      {"--site-k", TimingCheckField::siteK},
      {"--site-b", TimingCheckField::siteB},
  };
  for (const auto& [name, field] : settings) {
    const std::optional<std::string> given = options.value(name);
    if (!given) continue;
    std::string problem;
    const std::optional<double> value = readTimingSetting(field, *given, problem);
    if (!value) throw BatchError(std::string(name) + " " + problem + ": " + *given);
    setTimingSetting(state.timingCheck.limits, field, *value);
  }
}

// The --monitor points, NAME,X,Y or NAME,X,Y,LIMIT each, placed in the order given as
// the Monitor tool places them.
void placeMonitors(const Options& options, Controller& controller) {
  // Every comma splits the text, so a name that contains a comma changes the field count. For
  // example, "Store,North,1,2" has four fields, and X is read from "North" and refused.
  for (const std::string& given : options.list("--monitor")) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
      const std::size_t comma = given.find(',', start);
      fields.push_back(std::string_view(given).substr(
          start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    std::optional<double> x;
    std::optional<double> y;
    // The limit starts at kDefaultPPVLimit and is replaced only by a fourth field.
    std::optional<double> limit = kDefaultPPVLimit;
    // Any other field count leaves x and y empty, so it fails with the same message as an
    // unreadable number.
    if (fields.size() == 3 || fields.size() == 4) {
      x = readFiniteNumber(fields[1]);
      y = readFiniteNumber(fields[2]);
      if (fields.size() == 4) limit = readFiniteNumber(fields[3]);
    }
    if (!x || !y || !limit) {
      throw BatchError("--monitor must be NAME,X,Y or NAME,X,Y,LIMIT with numbers: " + given);
    }
    const MonitorPoint point{decodeUtf8Text(fields[0]), *x, *y, *limit};
    // The point is placed through the controller's command, so the Monitor tool's checks apply,
    // such as a name already in use, and the refusal's text ends the run.
    if (const std::optional<FieldRefusal> refused =
            controller.execute(AddMonitorCommand{point}).refused) {
      throw BatchError("--monitor " + given + ": " + refused->text);
    }
  }
}

// The --render settings, each checked when given.
RenderSettings renderSettings(const Options& options) {
  // Starts from the defaults and lets each reader check and store its own option, in the order
  // listed. The first error ends the run, and --dark is read as a plain flag.
  RenderSettings settings;
  using Reader = std::optional<RenderSettingError> (*)(std::string_view, RenderSettings&);
  const std::pair<std::string_view, Reader> readers[] = {
      {"--size", readSize}, {"--show", readShow}, {"--scale", readScale}, {"--centre", readCentre}};
  for (const auto& [name, reader] : readers) {
    if (const std::optional<std::string> given = options.value(name)) {
      if (const std::optional<RenderSettingError> error = reader(*given, settings)) {
        throw BatchError(error->reason);
      }
    }
  }
  settings.dark = options.flag("--dark");
  return settings;
}

// The --sheet settings, each checked when given; nothing without --sheet.
std::optional<SheetRequest> sheetRequest(const Options& options) {
  // Without a --sheet output, none of its settings are read; parseOptions has already refused them
  // when given alone.
  const auto output = std::find_if(options.outputs.begin(), options.outputs.end(),
                                   [](const Output& o) { return o.option == "--sheet"; });
  if (output == options.outputs.end()) return std::nullopt;
  SheetRequest request;
  using Reader = std::optional<RenderSettingError> (*)(std::string_view, SheetRequest&);
  const std::pair<std::string_view, Reader> readers[] = {{"--page", readPage},
                                                         {"--sheet-scale", readSheetScaleOption}};
  for (const auto& [name, reader] : readers) {
    if (const std::optional<std::string> given = options.value(name)) {
      if (const std::optional<RenderSettingError> error = reader(*given, request)) {
        throw BatchError(error->reason);
      }
    }
  }
  // The output path is checked as well, since its ending chooses between PDF and SVG.
  if (const std::optional<RenderSettingError> error = readSheetPath(output->path, request)) {
    throw BatchError(error->reason);
  }
  request.fields.landscape = options.flag("--landscape");
  request.fields.holeTable = options.flag("--hole-table");
  request.fields.timeChart = options.flag("--time-chart");
  // Entries that are not given stay empty, so the sheet fills in the usage text's defaults.
  request.title = options.value("--title");
  request.blastName = options.value("--sheet-blast");
  request.designer = options.value("--designer");
  request.date = options.value("--date");
  request.notes = options.value("--notes");
  return request;
}

// Reads a whole file into memory in chunks of 64 KiB. A directory is checked for first, so its
// message says so instead of quoting errno.
std::string readFileBytes(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw BatchError("cannot read " + path + ": Is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BatchError("cannot read " + path + ": " + std::strerror(errno));
  std::string bytes;
  std::vector<char> chunk(1 << 16);
  // The last read fails when fewer bytes remain than a chunk holds, but gcount still counts them,
  // so that final partial chunk is appended. The loop ends once gcount is 0.
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  // bad() separates a real read error from the normal end of file, which also sets failbit.
  if (in.bad()) throw BatchError("cannot read " + path + ": " + std::strerror(errno));
  return bytes;
}

// Answers the blast-name question from the options. A refusal of the answer ends the
// run instead of asking again. Diagnostic lines go to the error stream, each once.
class BatchUi : public UiPort {
 public:
  BatchUi(std::string blastName, RepeatCountingDiagnostics& diagnostics)
      : blastName_(std::move(blastName)), diagnostics_(diagnostics) {}

  std::optional<FormAnswer> askForm(const Form& form) override {
    // Only the blast-name prompt is reached from a batch run.
    if (refused_ || form.id != kBlastNamePromptID) return std::nullopt;
    // The prompt's initial entries with the blast name filled in, as if it were typed and
    // confirmed.
    FormAnswer answer = initialAnswer(form);
    answer.setText(kBlastNameFieldID, blastName_);
    return answer;
  }
  void showError(const std::string& title, const std::string& text,
                 const std::string& /*button*/) override {
    // After any error dialog, a repeated prompt is cancelled instead of being answered again with
    // the same refused name. The text is kept for the run's message.
    refused_ = true;
    failure_ = title + ": " + text;
  }
  // Format errors are only recorded here; loadFile decides whether they end the run.
  void showFileFormatError(const std::string& failure) override { failure_ = failure; }
  void requestRedraw() override {}
  void writeDiagnostic(std::string_view line) override { diagnostics_.write(line); }

  // Empty until an error or a format error has been shown.
  const std::string& failure() const { return failure_; }

 private:
  std::string blastName_;
  RepeatCountingDiagnostics& diagnostics_;
  bool refused_ = false;
  std::string failure_;
};

// Chooses the loader by file ending and reads the bytes. It then turns a loader's failure into a
// BatchError using the last failure BatchUi recorded.
void loadFile(ToolContext& tool, BatchUi& ui, const std::string& path) {
  const FileKind kind = fileKindForName(path);
  if (kind == FileKind::Other) {
    throw BatchError(
        "unknown file ending (not .csv, .CSV, .pdw, .PDW, .txt, .TXT, .dxf or .DXF): " + path);
  }
  const std::string bytes = readFileBytes(path);
  // Each load is named by the path as given, as the run's messages name it.
  if (kind == FileKind::DXF) {
    if (loadDXFFile(tool, path, bytes) != LoadOutcome::Loaded) throw BatchError(ui.failure());
    return;
  }
  if (kind == FileKind::Drawing) {
    loadDrawingFile(tool, bytes, path);
    return;
  }
  // Only a cancelled blast-name prompt ends the run here. When the name was refused, the recorded
  // failure is added in brackets.
  if (readHoleFile(tool, bytes, path) == LoadOutcome::Cancelled) {
    throw BatchError("no blast name for " + path +
                     (ui.failure().empty() ? "" : " (" + ui.failure() + ")"));
  }
}

std::string timesText(const AppState& state) {
  std::string text;
  // Before the first timing there is no output at all. After it, there is one line per entry in
  // holeTimes' order, such as "<id>,125", or "<id>,null" for an untimed hole.
  if (!state.holeTimes) return text;
  for (const HoleTime& pair : *state.holeTimes) {
    text += pair.combinedHoleID;
    text.push_back(',');
    if (pair.time) {
      appendIntegerText(text, *pair.time);
    } else {
      text += "null";
    }
    text.push_back('\n');
  }
  return text;
}

// A refusal of the export dialogs, as one reason.
std::string refusalText(const DialogError& error) {
  // Gives the title alone when the dialog supplied no text, and "title: text" otherwise.
  return error.text.empty() ? error.title : error.title + ": " + error.text;
}

// Leaves the field at the dialog's default unless the option was given. Given text is passed
// through decodeUtf8Text first.
void setText(const Options& options, std::string_view name, std::string& field) {
  if (const std::optional<std::string> given = options.value(name)) field = decodeUtf8Text(*given);
}

// Each comma-separated name is trimmed and looked up. Counting continues past the array's size so
// the message reports the real count. For example, ten names throw "... not 10", and an unknown
// name lists every known kind.
AQMColumnOrder aqmColumnsOption(const std::string& list) {
  AQMColumnOrder columns{};
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string_view name = trimWhiteSpace(std::string_view(list).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start));
    const std::optional<AQMColumn> column = aqmColumnFromName(name);
    if (!column) {
      std::string known;
      for (std::string_view k : kAQMColumnNames)
        known += (known.empty() ? "" : ", ") + std::string(k);
      throw BatchError("unknown AQM column kind \"" + std::string(name) + "\" (one of " + known +
                       ")");
    }
    // Names past the array's size are counted but not stored, which keeps the write within bounds.
    if (count < columns.size()) columns[count] = *column;
    ++count;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (count != columns.size()) {
    throw BatchError("--aqm-columns needs 11 column kinds separated by commas, not " +
                     std::to_string(count));
  }
  return columns;
}

// The holes of the drill-rig files: those of --export-blast, or every hole.
ExportHoles drillPlanHoles(const AppState& state, const Options& options) {
  // Without --export-blast every hole is exported. With it, exportHoles may refuse, and its text
  // ends the run.
  const std::optional<std::string> blast = options.value("--export-blast");
  if (!blast) return ExportHoles::every(state.points);
  std::variant<DialogError, ExportHoles> holes = exportHoles(state.points, decodeUtf8Text(*blast));
  if (const auto* refused = std::get_if<DialogError>(&holes)) {
    throw BatchError("--export-blast: " + refused->text);
  }
  return std::move(std::get<ExportHoles>(holes));
}

// The AQM file as the export dialog writes it when confirmed with these entries.
std::string aqmText(const AppState& state, const Options& options) {
  const ExportHoles exported = drillPlanHoles(state, options);
  // The defaults come from the exported holes. Nothing comes back only when there are none, which
  // is refused.
  std::optional<AQMExportFields> fields = aqmExportDefaults(exported.holes(), std::nullopt);
  if (!fields) throw BatchError("--aqm: there are no holes to export");
  // The holes are chosen already: all of them are written.
  fields->blast.reset();
  setText(options, "--aqm-blast", fields->blastName);
  setText(options, "--aqm-pattern", fields->patternName);
  setText(options, "--aqm-material", fields->materialType);
  setText(options, "--aqm-instruction", fields->instruction);
  if (options.flag("--aqm-use-type")) fields->useHoleTypeAsInstruction = true;
  if (options.flag("--aqm-no-ignore")) fields->writeIgnoreColumn = false;
  if (const std::optional<std::string> list = options.value("--aqm-columns")) {
    fields->columnOrder = aqmColumnsOption(*list);
  }
  // Confirmed the same way the dialog confirms, so the dialog's refusals apply and end the run
  // with its title and text.
  AQMConfirmation confirmed = confirmAQMExport(*fields, exported.holes(), std::nullopt);
  if (const auto* refused = std::get_if<DialogError>(&confirmed.outcome)) {
    throw BatchError(refusalText(*refused));
  }
  return std::move(std::get<ExportFile>(confirmed.outcome).text);
}

// The IREDES plan as the export dialog writes it, with holes in the user's collation.
std::string iredesText(const AppState& state, const Options& options) {
  const ExportHoles exported = drillPlanHoles(state, options);
  std::optional<IREDESExportFields> fields = iredesExportDefaults(exported.holes());
  if (!fields) throw BatchError("--iredes: there are no holes to export");
  fields->blast.reset();
  setText(options, "--plan-id", fields->planID);
  setText(options, "--site-id", fields->siteID);
  if (const std::optional<std::string> name = options.value("--checksum")) {
    const std::optional<IREDESChecksum> type = iredesChecksumFromName(*name);
    if (!type) throw BatchError("--checksum must be CRC32, ZERO or NONE, not " + *name);
    fields->checksum = *type;
  }
  if (options.flag("--no-hole-options")) fields->holeOptions = false;
  if (options.flag("--no-mwd")) fields->mwdOn = false;

  // Holes are sorted by the locale's collation, not by UiPort's plain character order, and the
  // file is stamped with the current time.
  const HoleSorter sortByID = &sortHolesByLocaleCollation;
  auto confirmed =
      confirmIREDESExport(*fields, exported.holes(), sortByID, std::chrono::system_clock::now());
  if (const auto* refused = std::get_if<DialogError>(&confirmed)) {
    throw BatchError(refusalText(*refused));
  }
  return std::move(std::get<ExportFile>(confirmed).text);
}

// Appends the values as one comma-separated line in number text.
void appendNumberLine(std::string& text, std::initializer_list<double> values) {
  // Commas go only between values, and the line always ends with a newline.
  bool first = true;
  for (const double value : values) {
    if (!first) text.push_back(',');
    first = false;
    appendNumberText(text, value);
  }
  text.push_back('\n');
}

// The contours and arrows of a contour stage that declined are not written: the
// output fails with the reason the stage gave.
void requireContours(const AppState& state) {
  if (const std::optional<std::string>& reason = state.stages.contoursDeclined()) {
    throw BatchError(*reason);
  }
}

// One line per segment, levels rising, each level's segments as they were made:
// level,x1,y1,x2,y2.
std::string contoursText(const AppState& state) {
  requireContours(state);
  std::string text;
  for (std::size_t k = 0; k < state.contourLinesArray.size(); ++k) {
    // Level k stands for k intervals. With --interval 100, list k = 2 holds the 200 ms contour.
    const double level = static_cast<double>(k) * state.intervalAmount;
    for (const ContourSegment& s : state.contourLinesArray[k]) {
      appendNumberLine(text, {level, s.start.x, s.start.y, s.end.x, s.end.y});
    }
  }
  return text;
}

// One line per first-movement arrow: x1,y1,x2,y2 from its start to its point.
std::string arrowsText(const AppState& state) {
  requireContours(state);
  std::string text;
  for (const DirectionArrow& a : state.directionArrows) {
    appendNumberLine(text, {a.startX, a.startY, a.endX, a.endY});
  }
  return text;
}

// One line per bar of the time chart: start,count. A design without holes has none.
std::string windowsText(const AppState& state) {
  std::string text;
  // Before any timing there are no lines. Missing bins also give no lines when the timing is
  // empty; otherwise the stage's failure ends the run.
  if (!state.holeTimes) return text;
  const std::optional<TimeChartBins>& bins = state.stages.chartBins(state);
  if (!bins) {
    if (state.holeTimes->empty()) return text;
    throw BatchError("--windows: " + state.stages.chartBinsFailure());
  }
  for (std::size_t k = 0; k < bins->counts.size(); ++k) {
    // Each bar starts k windows in. With an 8 ms window, bar 3 starts at 24 ms.
    appendNumberLine(text, {static_cast<double>(k) * bins->windowMilliseconds,
                            static_cast<double>(bins->counts[k])});
  }
  return text;
}

// The text (or bytes) of one output, made by the same writers the window uses.
std::string outputText(const AppState& state, const Options& options, const std::string& option,
                       const std::optional<SheetRequest>& sheet) {
  // Chooses the writer by option name. Every writer reads the same state after the refresh. An
  // option without a writer, or --sheet without a request, ends with "unknown option".
  if (option == "--holes") return convertPointsTo14ColumnCSV(state.points);
  if (option == "--all") return convertPointsToAllDataCSV(state.points);
  if (option == "--measured") return convertPointsToActualDataCSV(state.points);
  if (option == "--drawing") return drawingStoreText(state.drawings);
  if (option == "--times") return timesText(state);
  if (option == "--aqm") return aqmText(state, options);
  if (option == "--iredes") return iredesText(state, options);
  if (option == "--contours") return contoursText(state);
  if (option == "--arrows") return arrowsText(state);
  if (option == "--windows") return windowsText(state);
  if (option == "--timing-check") return timingCheckJson(state);
  if (option == "--dxf") return designDXF(designOutput(state));
  if (option == "--gpkg") return designGeoPackage(designOutput(state));
  if (option == "--render") {
    std::string png = renderPlanViewPng(state);
    // An empty result means the drawing failed, so no empty PNG is written.
    if (png.empty()) throw BatchError("the plan view could not be drawn");
    return png;
  }
  if (option == "--sheet" && sheet) {
    std::string document = renderSheet(state, *sheet);
    if (document.empty()) throw BatchError("the sheet could not be drawn");
    return document;
  }
  throw BatchError("unknown option: " + option);
}

}  // namespace

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Thousands of edits may each say the same thing: it is said once, with a count at
  // the end, before the line that ends a failed run.
  RepeatCountingDiagnostics diagnostics([&err](std::string_view line) { err << line << '\n'; });
  // Writes the repeat counts first so they come before the final line, and returns exit status 2
  // for every failure.
  const auto fail = [&](std::string_view reason) {
    diagnostics.writeRepeats();
    // One line, whatever names and keys the reason quotes.
    std::string line = "pelta2d-cli: ";
    for (const char c : reason) {
      if (c == '\n' || c == '\r') {
        // Line breaks become the two characters \n or \r, so a name with a break still prints on
        // one line.
        line += c == '\n' ? "\\n" : "\\r";
      } else {
        line.push_back(c);
      }
    }
    err << line << '\n';
    return 2;
  };
  try {
    const Options options = parseOptions(args);
    if (options.help) {
      out << kUsage;
      return 0;
    }
    const std::string blastName = blastNameOption(options);
    BatchUi ui(blastName, diagnostics);
    // The run's store is kept in memory only.
    MemoryKeyValueStore store;
    Controller controller(ui, store);
    // The design is saved to the run's own store, and read back from it, at the same
    // moments as the window saves and reads back.
    controller.designStore().startSaving();
    ToolContext tool = controller.toolContext();
    AppState& state = tool.state();
    // Settings and monitors come before loading, so the loads and the single refresh use them.
    // Monitors go through the controller as commands.
    applySettings(options, state);
    applyTimingSettings(options, state);
    placeMonitors(options, controller);
    // Bad values are refused before anything is read.
    const RenderSettings render = renderSettings(options);
    const std::optional<SheetRequest> sheet = sheetRequest(options);
    std::optional<std::string> edits;
    if (const std::optional<std::string> path = options.value("--apply")) {
      // The edit file is read before any input file is loaded, so a bad path fails before any
      // loading starts.
      edits = readFileBytes(*path);
    }
    // Each file is loaded as the file chooser loads it, and the holes are timed once,
    // after the last.
    {
      // The guard's scope ends before the edits, so the edits work on holes that are already
      // timed.
      const Controller::RefreshAtEnd timedOnce(controller);
      for (const std::string& path : options.files) loadFile(tool, ui, path);
    }
    if (edits) {
      if (const std::optional<std::string> refused =
              applyEditList(controller, *edits, editOperations(), blastName)) {
        throw BatchError(*refused);
      }
    }
    // The outputs show the design as the window does after a refresh; stages whose
    // inputs the edits left alone are not computed again.
    if (const std::optional<std::string> failure = recalculateContours(state, ui)) {
      throw BatchError(*failure);
    }
    // After loading, which centres the view on the holes.
    applyRenderSettings(render, state);
    // Build every output before writing any, so that a failure writes nothing.
    std::vector<OutputFile> files;
    files.reserve(options.outputs.size());
    for (const Output& output : options.outputs) {
      try {
        // An ExchangeError is given the name of the output that raised it. Other errors pass
        // through unchanged.
        files.push_back(
            {output.option, output.path, outputText(state, options, output.option, sheet)});
      } catch (const ExchangeError& e) {
        throw BatchError(output.option + ": " + e.what());
      }
    }
    // Any reason writeOutputFiles gives ends the run with exit status 2.
    if (const std::optional<std::string> failure = writeOutputFiles(files, out)) {
      throw BatchError(*failure);
    }
    // Repeated diagnostics are summarised on success too, after the outputs are written.
    diagnostics.writeRepeats();
    return 0;
  } catch (const BatchError& e) {
    return fail(e.what());
  } catch (const std::bad_alloc&) {
    // bad_alloc is caught before std::exception so its line is a fixed text that needs no new
    // memory for e.what().
    return fail("out of memory");
  } catch (const std::exception& e) {
    // A fault of the program still ends the run as any error does: one line, no file.
    return fail(std::string("internal error: ") + e.what());
  }
}

}  // namespace pelta
