/*
 * Runs the batch command on a hole file and DXF survey drawings. It checks that drawings read from
 * DXF appear in the drawing text, that skipped entity kinds are reported per file on standard
 * error, and that the design is written as DXF and GeoPackage, where the DXF reads back as
 * drawings. A file named .dxf that is not DXF is refused with status 2, and no output file is
 * made.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/batch.h"
#include "support/batch_run.h"
#include "support/dxf_fixture.h"
#include "support/temp_dir.h"

namespace pelta {
namespace {

using testing::batch;
using testing::Result;
using testing::TempDir;

// Two holes of blast P, the second tied from the first.
constexpr const char* kTied =
    "P,hole,1,0,0,10,0,0,0,115,Production,P:::1,0,red\nP,hole,2,3,0,10,3,0,0,115,Production,"
    "P:::1,25,#00FF00\n";

TEST(Batch, ReadsDXFDrawingsAndWritesTheDesignAsDXFAndGeoPackage) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  const std::string survey = dir.write("survey.DXF", testing::everyKindDXF());
  // The drawing text goes to standard output, while the DXF and GeoPackage go to files in the same
  // run.
  const Result r = batch({"--drawing", "-", "--dxf", dir.file("out.dxf"), "--gpkg",
                          dir.file("out.gpkg"), holes, survey});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Zone,circle,1,"), std::string::npos);
  // The skip report is one line per file: the file's path, the count, then each kind that was
  // skipped.
  EXPECT_NE(r.err.find(survey + ": 3 entities were skipped: 1 SOLID, 1 3DFACE, 1 in paper "
                                "space.\n"),
            std::string::npos)
      << r.err;
  const std::string dxf = TempDir::read(dir.file("out.dxf"));
  EXPECT_NE(dxf.find("P holes"), std::string::npos);
  EXPECT_TRUE(dxf.ends_with("EOF\n"));
  // A GeoPackage is an SQLite database, so the file opens with the SQLite header text.
  EXPECT_TRUE(TempDir::read(dir.file("out.gpkg")).starts_with("SQLite format 3"));

  // The DXF written reads back as drawings, like any other.
  const Result again = batch({"--drawing", "-", dir.file("out.dxf")});
  ASSERT_EQ(again.status, 0) << again.err;
  // The holes of blast P were written to a layer named "P holes", and they read back as point
  // entities at hole 1's collar.
  EXPECT_NE(again.out.find("P holes,point,1,0,0,10,"), std::string::npos) << again.out;
}

TEST(Batch, RefusesADXFItCannotReadAndWritesNothing) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  // The length argument keeps the embedded NUL bytes, which the C-string constructor alone would
  // stop at.
  const std::string dwg = dir.write("site.dxf", std::string("AC1032\0\0\0\0drawing", 16));
  const Result r = batch({"--holes", dir.file("out.csv"), holes, dwg});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "pelta2d-cli: DXF Not Read: The file " + dwg +
                       " was not read: it is a DWG drawing with a .dxf name, not a DXF; save it "
                       "from the CAD program as DXF.\n");
  // The refusal comes before any output is opened, so out.csv is never created.
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.csv")));
}

}  // namespace
}  // namespace pelta
