/*
 * Tests the sheet output of the batch command line by running runBatch with --sheet options into a
 * temporary directory and then reading back what it wrote. PDFs are inspected through poppler's
 * pdftotext and pdfinfo tools, and those tests skip when pdftotext cannot be run; SVGs are parsed
 * with QXmlStreamReader. wordCorners turns pdftotext's bounding-box output into millimetre
 * positions, so that the spacing of hole labels can be checked against ground distances at several
 * scales. The refusal test checks that bad settings exit with status 2 and create neither the
 * sheet nor the times file.
 */
#include "cli/sheet_output.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "cli/batch.h"
#include "support/temp_dir.h"

namespace pelta {
namespace {

using testing::TempDir;

// Keeps only the exit status and the error text, because these tests read the written file rather
// than standard output.
struct BatchRun {
  int status;
  std::string err;
};

BatchRun batch(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  // runBatch writes to the two streams; whatever went to out is dropped here.
  const int status = runBatch(args, out, err);
  return {status, err.str()};
}

// What a command prints, or nothing when it cannot be run.
std::optional<std::string> output(const std::string& command) {
  // Standard error is sent to /dev/null so that a missing tool or a failing command leaves nothing
  // in the test log.
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  // pclose gives the command's exit status, so any non-zero exit, including a command the shell
  // cannot find, yields nullopt even when some text was read.
  if (pclose(pipe) != 0) return std::nullopt;
  return text;
}

// Runs pdftotext only as a probe; the PDF tests skip whenever this returns false.
bool popplerInstalled() { return output("pdftotext -v").has_value(); }

// The top-left corner of each word on the first page, in millimetres, as poppler
// places it: the first word of each text.
std::map<std::string, std::pair<double, double>> wordCorners(const std::string& pdf) {
  std::map<std::string, std::pair<double, double>> corners;
  // -f 1 -l 1 limits the output to page 1, -bbox writes each word with its box, and "-" sends it
  // to standard output. If the tool fails, the map comes back empty, and the caller's contains
  // check fails instead of at() throwing.
  const std::optional<std::string> html = output("pdftotext -f 1 -l 1 -bbox " + pdf + " -");
  if (!html) return corners;
  // Captures xMin, yMin and the word text, and only matches words whose xMin attribute comes
  // directly before yMin.
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  // A PDF point is 1/72 inch and an inch is 25.4 mm, so 72 pt becomes 25.4 mm and 1 pt is about
  // 0.353 mm.
  constexpr double kMillimetresPerPoint = 25.4 / 72;
  for (auto it = std::sregex_iterator(html->begin(), html->end(), word);
       it != std::sregex_iterator(); ++it) {
    // emplace leaves an existing key untouched, so a word that appears again later on the page
    // keeps its first position.
    corners.emplace((*it)[3].str(), std::pair{std::stod((*it)[1].str()) * kMillimetresPerPoint,
                                              std::stod((*it)[2].str()) * kMillimetresPerPoint});
  }
  return corners;
}

// Three holes: B 73.3 m east of A, C 41.7 m north of it.
constexpr const char* kThreeHoles =
    "S,hole,A,1000,2000,100,1000,2000,90,115,Prod,S:::A,0,red\n"
    "S,hole,B,1073.3,2000,100,1073.3,2000,90,115,Prod,S:::A,25,red\n"
    "S,hole,C,1000,2041.7,100,1000,2041.7,90,115,Prod,S:::B,25,red\n";

TEST(SheetOutput, LabelsInThePdfLieAtTrueScale) {
  if (!popplerInstalled()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kThreeHoles);
  // Each scale writes its own PDF, and SCOPED_TRACE tags any failure with the scale that produced
  // it.
  for (const char* scale : {"250", "1000", "2500"}) {
    SCOPED_TRACE(scale);
    const std::string pdf = dir.file(std::string("plan") + scale + ".pdf");
    // Centring on 1030,2020 places the view between A at 1000,2000, B at easting 1073.3 and C at
    // northing 2041.7, so all three labels land on the page.
    const BatchRun r = batch({"--sheet", pdf, "--sheet-scale", scale, "--page", "a2", "--landscape",
                              "--centre", "1030,2020", holes});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto corners = wordCorners(pdf);
    ASSERT_TRUE(corners.contains("A") && corners.contains("B") && corners.contains("C"));
    // At 1:1000 this is 1 mm per metre, so B should be 73.3 mm right of A. At 1:250 it is 4 mm per
    // metre, or 293.2 mm, which still fits on the 594 mm width of A2 landscape.
    const double paperPerGround = 1000.0 / std::stod(scale);  // mm per m
    EXPECT_NEAR(corners.at("B").first - corners.at("A").first, 73.3 * paperPerGround, 0.2);
    EXPECT_NEAR(corners.at("B").second, corners.at("A").second, 0.2);
    // pdftotext's y grows down the page, so C, lying north of A, must have the smaller yMin.
    EXPECT_NEAR(corners.at("A").second - corners.at("C").second, 41.7 * paperPerGround, 0.2)
        << "north up";
    EXPECT_NEAR(corners.at("C").first, corners.at("A").first, 0.2);
  }
}

TEST(SheetOutput, ThePdfCarriesTheTitleBlockItsPageSizeAndItsPages) {
  if (!popplerInstalled()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kThreeHoles);
  const std::string pdf = dir.file("sheet.pdf");
  // The scale is given as "1:500" here rather than as a bare number. --hole-table adds a second
  // page for the table.
  const BatchRun r = batch({"--sheet",
                            pdf,
                            "--page",
                            "A3",
                            "--sheet-scale",
                            "1:500",
                            "--title",
                            "North Pit Shot 12",
                            "--designer",
                            "J. Smith",
                            "--date",
                            "2025-03-05",
                            "--notes",
                            "Wet holes east",
                            "--sheet-blast",
                            "Shot 12",
                            "--hole-table",
                            "--show",
                            "display1,display6A",
                            holes});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::optional<std::string> info = output("pdfinfo " + pdf);
  ASSERT_TRUE(info);
  // pdfinfo pads its field names with spaces, and that padding is matched literally.
  EXPECT_NE(info->find("Pages:           2"), std::string::npos) << *info;
  EXPECT_NE(info->find("(A3)"), std::string::npos) << *info;
  EXPECT_NE(info->find("Title:           North Pit Shot 12"), std::string::npos) << *info;
  const std::optional<std::string> text = output("pdftotext -layout " + pdf + " -");
  ASSERT_TRUE(text);
  // Holes: A fires at 0, B is tied from A with 25 ms and so fires at 25, and C is tied from B with
  // 25 ms and fires at 50, the last firing. "1073.300" is B's easting printed in the hole table.
  // The page is portrait because --landscape is absent.
  for (const char* shown :
       {"North Pit Shot 12", "Blast: Shot 12", "Scale 1:500", "Designed by: J. Smith",
        "Page size: A3 portrait", "Date: 2025-03-05", "Holes: 3", "First firing: 0 ms",
        "Last firing: 50 ms", "Notes: Wet holes east", "Pelta 2D", "Page 1 of 2", "Page 2 of 2",
        "Tied from", "1073.300"}) {
    EXPECT_NE(text->find(shown), std::string::npos) << shown;
  }
}

TEST(SheetOutput, AnSvgSheetHoldsItsLabelsAsText) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kThreeHoles);
  // The upper-case extension is still accepted as SVG, since the XML parse below has to succeed.
  const std::string svg = dir.file("sheet.SVG");
  // With "fit", the expected "Scale 1:500" below is the scale chosen for these three holes.
  const BatchRun r = batch({"--sheet", svg, "--sheet-scale", "fit", "--hole-table", holes});
  ASSERT_EQ(r.status, 0) << r.err;
  QXmlStreamReader xml(QByteArray::fromStdString(TempDir::read(svg)));
  std::vector<std::string> texts;
  QString width;
  QString height;
  while (!xml.atEnd()) {
    // Only start elements are examined. readElementText reports an error on a text element with
    // child elements, and the hasError assertion then catches it.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("svg")) {
      width = xml.attributes().value("width").toString();
      height = xml.attributes().value("height").toString();
    }
    if (xml.name() == QLatin1String("text")) texts.push_back(xml.readElementText().toStdString());
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // A3 portrait, the table's page under the plan's.
  EXPECT_EQ(width, "297mm");
  // 840 mm is two A3 portrait heights of 420 mm stacked, one for the plan and one for the table.
  EXPECT_EQ(height, "840mm");
  for (const char* label : {"A", "B", "C", "Scale 1:500", "Page 2 of 2", "Tied from"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  }
}

TEST(SheetOutput, RefusesBadSettingsAndWritesNothing) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kThreeHoles);
  const std::string pdf = dir.file("sheet.pdf");
  const std::string times = dir.file("times.csv");
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--sheet", pdf, "--page", "B4"}, "unknown page size in --page: \"B4\" (A4, A3"},
      {{"--sheet", pdf, "--page", ""}, "unknown page size in --page"},
      {{"--sheet", pdf, "--sheet-scale", "0"}, "--sheet-scale must be fit or a whole number"},
      {{"--sheet", pdf, "--sheet-scale", "1:25.5"}, "--sheet-scale must be"},
      {{"--sheet", pdf, "--sheet-scale", "big"}, "--sheet-scale must be"},
      {{"--sheet", pdf, "--dark"}, "--dark cannot be used with --sheet: a sheet is drawn on"},
      {{"--sheet", dir.file("sheet.png")}, "--sheet must name a .pdf or .svg file"},
      {{"--sheet", pdf, "--show", "display99"}, "unknown display option in --show"},
      {{"--page", "A3"}, "option --page needs --sheet"},
      {{"--hole-table"}, "option --hole-table needs --sheet"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // --times adds a second output, so each case also shows that the refusal comes before any file
    // is written.
    args.insert(args.end(), {"--times", times, holes});
    const BatchRun r = batch(args);
    EXPECT_EQ(r.status, 2) << c.reason;
    // rfind with position 0 only tests whether the message begins with the program's prefix.
    EXPECT_EQ(r.err.rfind("pelta2d-cli: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(pdf)) << c.reason;
    EXPECT_FALSE(std::filesystem::exists(times)) << c.reason;
  }
}

}  // namespace
}  // namespace pelta
