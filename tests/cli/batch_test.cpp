/*
 * Exercises the command-line batch mode end to end. Most cases go through testing::batch and check
 * its exit status, standard output and standard error. Cases that need a real process run the
 * built program at PELTA_CLI_PATH through fork and exec, popen or system: signals, file size
 * limits, closed pipes, the locale. Each test writes its inputs into a TempDir and checks exact
 * output text, status 0 or 2, and that a refused or failed run leaves every earlier file as it was
 * and no new or half-written file beside it.
 */
#include "cli/batch.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "formats/iredes_document.h"
#include "formats/iredes_xml.h"
#include "support/batch_run.h"
#include "support/temp_dir.h"

namespace pelta {
namespace {

using testing::TempDir;

using testing::batch;
using testing::Result;

// The program itself, run with `args`; `inChild` sets up its world (streams, limits)
// just before it starts. The status is the exit code, or 128 and the signal.
Result runProgram(const std::vector<std::string>& args,
                  const std::function<void()>& inChild = nullptr) {
  // The TempDir outlives the child, because it is read only after waitpid, so both capture files
  // still exist when read back.
  const TempDir streams;
  const std::string out = streams.file("out");
  const std::string err = streams.file("err");
  const pid_t child = fork();
  if (child == 0) {
    // In the child, open takes the lowest free descriptor, and dup2 puts it in place of standard
    // output or error, so the program's streams land in the capture files.
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    // Dispositions set to ignore survive fork and exec, so each is put back to its default; a
    // signal then ends the program as it would from a shell, and the status shows it.
    for (const int s : {SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGXFSZ}) signal(s, SIG_DFL);
    // The hook runs after the capture redirections, so a hook that replaces standard output (the
    // broken pipe case) wins over the capture file.
    if (inChild) inChild();
    // execv takes non-const char pointers; the strings belong to args, which lives until execv
    // replaces the process.
    std::vector<char*> argv = {const_cast<char*>(PELTA_CLI_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // execv returns only when it fails; 127 is then the shell's code for a command that could not
    // be run.
    execv(PELTA_CLI_PATH, argv.data());
    // _exit skips the atexit handlers and stream buffers that fork copied from the test process,
    // so nothing is flushed or run twice.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // For example, a child ended by SIGTERM (15) gives 143, which keeps it apart from the exit codes
  // 0 and 2.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return {code, TempDir::read(out), TempDir::read(err)};
}

// Four holes 3 m apart on the X axis. Hole 1 starts at 0, hole 2 is tied from 1 with 25, and hole
// 3 from 2 with 42, so it fires at 25 + 42 = 67. Hole 4 is tied from P:::9, which no hole has, so
// it gets no time.
constexpr const char* kTied =
    "P,hole,1,0,0,10,0,0,0,115,Production,P:::1,0,red\n"
    "P,hole,2,3,0,10,3,0,0,115,Production,P:::1,25,red\n"
    "P,hole,3,6,0,10,6,0,0,115,Production,P:::2,42,red\n"
    "P,hole,4,9,0,10,9,0,0,115,Production,P:::9,42,red\n";

// Each line is a hole key and its firing time in the order the holes were read, with "null" where
// no time could be found.
TEST(Batch, WritesFiringTimesInResultOrder) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  const Result r = batch({"--times", "-", holes});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "P:::1,0\nP:::2,25\nP:::3,67\nP:::4,null\n");
  EXPECT_EQ(r.err, "");
}

TEST(Batch, AnEditListNeedsNoInputFileAndARefusedListWritesNothing) {
  TempDir dir;
  const std::string empty = dir.write("empty.json", "[]");
  // With an edit list the program needs no input file: the empty list leaves an empty design, and
  // "--holes -" writes nothing.
  const Result none = batch({"--apply", empty, "--holes", "-"});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, "");

  const std::string holes = dir.write("shot.csv", kTied);
  // The list breaks off mid-object, so parsing fails before any edit runs and before out.csv is
  // opened.
  const std::string broken = dir.write("broken.json", "[{\"op\": \"tie\",");
  const Result r = batch({"--apply", broken, "--holes", dir.file("out.csv"), holes});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("pelta2d-cli: the edit list is not valid JSON: ")) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.csv")));
  // An edit list that cannot be read is refused like a malformed one, with status 2.
  EXPECT_EQ(batch({"--apply", dir.file("missing.json"), holes}).status, 2);
}

TEST(Batch, TiesByEditsAsTheToolsDo) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  const std::string edits = dir.write("ties.json", R"([
      {"op": "tie", "from": "P:::3", "to": "P:::4", "delay": "10.5", "colour": "#00ff00"},
      {"op": "tieLine", "from": "P:::1", "to": "P:::3", "delay": 7, "connectDistance": 0.5}])");
  // The edits run before the outputs are made, so --times sees the new ties.
  const Result r = batch({"--apply", edits, "--times", "-", "--holes", dir.file("out.csv"), holes});
  ASSERT_EQ(r.status, 0) << r.err;
  // The tie line from 1 to 3 with delay 7 ties 1 to 2 and 2 to 3, giving 0, 7 and 14. The tie 3 to
  // 4 uses the whole number at the start of "10.5", so hole 4 fires at 14 + 10 = 24.
  EXPECT_EQ(r.out, "P:::1,0\nP:::2,7\nP:::3,14\nP:::4,24\n");
  const std::string written = TempDir::read(dir.file("out.csv"));
  // The given colour "#00ff00" is written in upper case, and the delay is written as 10.
  EXPECT_NE(written.find("P,hole,4,9,0,10,9,0,0,115,Production,P:::3,10,#00FF00\n"),
            std::string::npos)
      << written;
  // The tie line gave no colour, so hole 3 takes #FF0000, not the "red" it was read with.
  EXPECT_NE(written.find("P,hole,3,6,0,10,6,0,0,115,Production,P:::2,7,#FF0000\n"),
            std::string::npos)
      << written;

  const struct {
    const char* edits;
    const char* error;
  } refused[] = {
      {R"([{"op": "tie", "from": "P:::1", "to": "P:::8"}])",
       "pelta2d-cli: edit 1 (tie): no hole has the key \"P:::8\"\n"},
      {R"([{"op": "tie", "from": "P:::1", "to": "P:::2"}, {"op": "tie", "from": "P:::1",
           "to": "P:::2", "delay": "x"}])",
       "pelta2d-cli: edit 2 (tie): Invalid Delay: The delay must begin with a whole number of "
       "milliseconds, such as 25.\n"},
      {R"([{"op": "tieLine", "from": "P:::1", "to": "P:::2", "colour": "#12"}])",
       "pelta2d-cli: edit 1 (tieLine): Invalid Colour: The tie colour must be \"#\" and six "
       "hexadecimal digits, not \"#12\".\n"},
      {R"([{"op": "untie"}])",
       "pelta2d-cli: edit 1 (untie): unknown operation (one of addHole, addPattern, "
       "deleteHole, deletePattern, deleteAll, editBlastName, editLength, editType, slide, "
       "measure, drawPoint, drawLine, drawPolygon, drawCircle, drawText, removePoint, "
       "removeObject, removeAll, tie, tieLine, addMonitor, removeMonitor, undo, redo)\n"},
  };
  // One bad edit refuses the whole list. The message names the edit's place in the list, counted
  // from 1, and its op; for example, edit 2 fails even though edit 1 was good.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.edits);
    const Result no = batch(
        {"--apply", dir.write("bad.json", c.edits), "--holes", dir.file("refused.csv"), holes});
    EXPECT_EQ(no.status, 2);
    EXPECT_EQ(no.err, c.error);
    // Nothing is written for a refused list, so refused.csv never appears.
    EXPECT_FALSE(std::filesystem::exists(dir.file("refused.csv")));
  }
}

TEST(Batch, WritesTheBarsOfTheTimeChart) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);  // times 0, 25, 67 and none
  // Each line is a window start in ms and the number of holes counted in it. Windows run up to the
  // one holding the latest time, empty ones included, here 8 ms wide: 25 falls in window 24 and 67
  // in window 64.
  EXPECT_EQ(batch({"--windows", "-", holes}).out,
            "0,2\n8,0\n16,0\n24,1\n32,0\n40,0\n48,0\n56,0\n64,1\n");
  // At 25 ms the same times fall in the windows 0, 25 and 50.
  EXPECT_EQ(batch({"--windows", "-", "--time-window", "25", holes}).out, "0,2\n25,1\n50,1\n");
  // An empty design writes no windows at all.
  EXPECT_EQ(batch({"--windows", "-", "--apply", dir.write("none.json", "[]")}).out, "");
  // The width must be a whole number from 1 to 25: 0 and 26 are out of range, 2.5 is not whole,
  // and "eight" is not a number.
  for (const char* bad : {"0", "26", "2.5", "eight"}) {
    SCOPED_TRACE(bad);
    const Result r = batch({"--windows", "-", "--time-window", bad, holes});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("pelta2d-cli: --time-window must be a whole number of "
                                 "milliseconds from 1 to 25: ") +
                         bad + "\n");
  }
  // --time-window is refused when no output that uses it is asked for.
  EXPECT_EQ(batch({"--time-window", "4", "--times", "-", holes}).err,
            "pelta2d-cli: option --time-window needs --windows, --sheet or --timing-check\n");
}

TEST(Batch, AppliesHoleEditsAndMeasurementsAndStopsAtARefusedOne) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  // The rename touches only hole 2, and its key becomes Q:::2. The slide sets the easting of holes
  // 3 and 4. The measure edit records a comment with a time.
  const std::string edits = dir.write("edits.json", R"([
      {"op": "editBlastName", "hole": "P:::2", "name": "Q", "applyToAll": false},
      {"op": "slide", "slider": "easting", "holes": ["P:::3", "P:::4"], "value": 8.5},
      {"op": "measure", "hole": "P:::1", "comment": "wet", "at": "2025-03-05T09:07:03"}])");
  const Result r =
      batch({"--apply", edits, "--times", "-", "--measured", dir.file("m.csv"), holes});
  EXPECT_EQ(r.status, 0) << r.err;
  // Hole 3 is still tied from P:::2, which no longer names a hole after the rename, so it has no
  // time, like hole 4.
  EXPECT_EQ(r.out, "P:::1,0\nQ:::2,25\nP:::3,null\nP:::4,null\n");
  // Fields never measured keep the default value and time stamp. The time given with the comment
  // is written as day/month/year and hour:minute:second, without leading zeros.
  EXPECT_EQ(TempDir::read(dir.file("m.csv")),
            "entityName,entityType,holeID,measuredLength,measuredLengthTimeStamp,measuredMass,"
            "measuredMassTimeStamp,measuredComment,measuredCommentTimeStamp\n"
            "P,hole,1,0,09/05/1975 00:00:00,0,09/05/1975 00:00:00,wet,5/3/2025 9:7:3\n"
            "Q,hole,2,0,09/05/1975 00:00:00,0,09/05/1975 00:00:00,None,09/05/1975 00:00:00\n"
            "P,hole,3,0,09/05/1975 00:00:00,0,09/05/1975 00:00:00,None,09/05/1975 00:00:00\n"
            "P,hole,4,0,09/05/1975 00:00:00,0,09/05/1975 00:00:00,None,09/05/1975 00:00:00\n");

  // The type edit passes; the length of 101 is over the 100 m limit, so edit 2 refuses the list
  // and out.csv is not made.
  const std::string refused = dir.write("refused.json", R"([
      {"op": "editType", "hole": "P:::1", "type": "Buffer"},
      {"op": "editLength", "hole": "P:::1", "length": 101}])");
  const Result no = batch({"--apply", refused, "--holes", dir.file("out.csv"), holes});
  EXPECT_EQ(no.status, 2);
  EXPECT_EQ(no.err,
            "pelta2d-cli: edit 2 (editLength): Invalid length: Please enter an length between 0 "
            "and 100 meters.\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.csv")));
}

TEST(Batch, DesignEditsLayOutAndDeleteAsTheWindowDoes) {
  TempDir dir;
  // The pattern lays out four holes of blast N, each with a 10 m length, so the toe sits at 40
  // below the collar at 50. Deleting N:::2 with renumbering from 7 numbers the three left 7, 8 and
  // 9 in order.
  const std::string edits = dir.write("design.json", R"([
      {"op": "addPattern", "blastName": "N", "x": 100, "y": 200, "z": 50, "rows": 2,
       "holesPerRow": 2, "spacing": 4, "burden": 3, "length": 10, "bearing": 90},
      {"op": "addHole", "x": 1000, "y": 1000, "blastName": "M", "length": 5},
      {"op": "deleteHole", "hole": "N:::2", "renumber": true, "start": "7"}
    ])");
  const Result r = batch({"--apply", edits, "--holes", "-", "--times", dir.file("times.csv")});
  EXPECT_EQ(r.status, 0) << r.err;
  // Each hole here is tied from its own key with 0, so every hole fires at 0.
  EXPECT_EQ(r.out,
            "N,hole,7,100,200,50,100,200,40,115,Production,N:::7,0,red\n"
            "N,hole,8,102,203,50,102,203,40,115,Production,N:::8,0,red\n"
            "N,hole,9,106,203,50,106,203,40,115,Production,N:::9,0,red\n"
            "M,hole,5,1000,1000,0,1000,1000,-5,115,Production,M:::5,0,red\n");

  // The bare addHole is accepted; only the bearing of 400, outside 0 to 360, refuses the list as
  // edit 2.
  const std::string refused = dir.write("refused.json", R"([
      {"op": "addHole", "x": 0, "y": 0},
      {"op": "addPattern", "x": 0, "y": 0, "bearing": 400}
    ])");
  const Result no = batch({"--apply", refused, "--holes", dir.file("out.csv")});
  EXPECT_EQ(no.status, 2);
  EXPECT_EQ(no.err,
            "pelta2d-cli: edit 2 (addPattern): Invalid Bearing: Please enter an bearing between 0 "
            "and 360 degrees.\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.csv")));
}

TEST(Batch, WritesKeysAsTheHoleFileReadsThemBack) {
  TempDir dir;
  // Two files joined into one: each part begins with a UTF-8 byte order mark, and a stray carriage
  // return follows the hole ID of hole 1 and the from-key of hole 2.
  const std::string holes =
      dir.write("joined.csv",
                "\xEF\xBB\xBFP,hole,1\r,0,0,0,0,0,-10,115,P,P:::1,0,red\r\n\xEF\xBB\xBF"
                "P,hole,2,3,0,0,3,0,-10,115,P,P:::1\r,25,red\r\n");
  const Result r = batch({"--times", "-", "--holes", dir.file("out.csv"), holes});
  EXPECT_EQ(r.status, 0) << r.err;
  // The keys come out with neither the mark nor the carriage return, so hole 2's tie still finds
  // hole 1.
  EXPECT_EQ(r.out, "P:::1,0\nP:::2,25\n");
  // The written hole file reads back to the same times, which shows the keys were written as the
  // reader expects them.
  EXPECT_EQ(batch({"--times", "-", dir.file("out.csv")}).out, r.out);
}

TEST(Batch, UsesTheBlastNameForFilesThatNeedOne) {
  TempDir dir;
  // A nine-column line carries no blast name, so the hole takes the default blast name shown.
  const std::string nine = dir.write("nine.csv", "1,0,0,0,0,0,-5,89,P\n");
  EXPECT_EQ(batch({"--times", "-", nine}).out, "BlastName0:::1,0\n");
  // --blast names the blast for such files, with the spaces around it trimmed; the option also
  // takes the "--name=value" form.
  EXPECT_EQ(batch({"--blast", " Pit 3 ", "--times=-", nine}).out, "Pit 3:::1,0\n");
}

TEST(Batch, WritesTheHoleFileAndReportsWithTheWindowsWriters) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  const Result r = batch({holes, "--holes", dir.file("out.csv"), "--all", dir.file("all.csv"),
                          "--measured", dir.file("measured.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Read and written back, kTied comes out byte for byte the same.
  EXPECT_EQ(TempDir::read(dir.file("out.csv")), kTied);
  const std::string all = TempDir::read(dir.file("all.csv"));
  EXPECT_TRUE(all.starts_with("entityName,entityType,holeID,"));
  // The report extends the hole line with more columns: length 10, angle 0, bearing 90, then the
  // time 67 found for hole 3.
  EXPECT_NE(all.find("P,hole,3,6,0,10,6,0,0,115,Production,P:::2,42,red,10,0,90,67,0,"),
            std::string::npos);
  // One header line and one line per hole: 1 + 4 = 5 line ends.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 5);
  EXPECT_TRUE(TempDir::read(dir.file("measured.csv"))
                  .starts_with("entityName,entityType,holeID,measuredLength"));
}

TEST(Batch, LoadsFilesInOrderAndAppends) {
  TempDir dir;
  const std::string a = dir.write("a.CSV", "1,0,0,0\n");
  const std::string b = dir.write("b.csv", "P,hole,2,3,0,10,3,0,0,115,Production,P:::2,5,red\n");
  // Files load in the order given, and each load appends; the upper-case ".CSV" ending is read
  // too.
  const Result r = batch({"--times", "-", b, a, b});
  // Loading b a second time adds no second P:::2. Hole 2 is tied from its own key with 5, so it
  // fires at 5. The four-column line takes the default blast name.
  EXPECT_EQ(r.out, "P:::2,5\nBlastName0:::1,0\n");
}

TEST(Batch, ReadsDrawingFilesInOrderAndWritesTheDrawingText) {
  TempDir dir;
  const std::string a =
      dir.write("a.pdw", "Pit,poly,1,0,0,0,1,red\r\nNote,text,1,0,0,0,A&#44; B,red\n");
  const std::string b = dir.write("b.TXT", "Pit,poly,2,10,0,0,1,red\nS,point,1,1,1,1,blue\n");
  const std::string holes = dir.write("shot.csv", kTied);
  // The hole file between the two drawing files adds no drawings; the .pdw and .TXT files are read
  // as drawing text, "\r\n" line ends included.
  Result r = batch({"--drawing", "-", a, holes, b});
  ASSERT_EQ(r.status, 0) << r.err;
  // Entities come out grouped by kind: points, then polylines, then text. Each entity keeps its
  // vertices in read order, so b's vertex 2 joins a's "Pit". The escaped comma "&#44;" is kept as
  // it was read.
  EXPECT_EQ(r.out,
            "S,point,1,1,1,1,blue\n"
            "Pit,poly,1,0,0,0,1,red\n"
            "Pit,poly,2,10,0,0,1,red\n"
            "Note,text,1,0,0,0,A&#44; B,red\n");
  // No drawing: an empty file.
  r = batch({"--drawing", "-", "--times", dir.file("times.csv"), holes});
  // Asking for the drawing output with no drawings loaded still succeeds and writes an empty file.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

// The drawing edits draw and remove as the tools do: each tool begins its own entity,
// removals pick within 20 pixels. A field an edit leaves out takes the panel's default,
// not what the edit before it typed.
TEST(Batch, DrawingEditsDrawAndRemoveAsTheTools) {
  TempDir dir;
  const std::string edits = dir.write("edits.json", R"json([
    {"op": "drawPolygon", "x": 0, "y": 0, "colour": "#0055FF", "lineWidth": 2},
    {"op": "drawPolygon", "x": 10, "y": 0},
    {"op": "drawPolygon", "x": 10, "y": 10},
    {"op": "drawLine", "x": 0, "y": 20},
    {"op": "drawLine", "x": 10, "y": 20},
    {"op": "drawLine", "x": 0, "y": 30, "newEntity": true},
    {"op": "drawCircle", "x": 5, "y": 5, "radius": "12.5", "elevation": 190},
    {"op": "drawText", "x": 1, "y": 2, "text": "Mass, t\\n=(2*3).toFixed(2)"},
    {"op": "drawPoint", "x": 3, "y": 3, "colour": "red"},
    {"op": "removePoint", "kind": "line", "x": 10, "y": 21},
    {"op": "removeObject", "kind": "point", "x": 3, "y": 3, "scale": 40}
  ])json");
  // Each drawPolygon adds a vertex to one polygon, and the drawLine edits do the same for one line
  // until newEntity starts lineObject2. Elevation defaults to 200, and the colour and width typed
  // in the first edit do not carry over to the next, which takes #FF0000 and 1.
  const Result r = batch({"--apply", edits, "--drawing", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  // removePoint at (10, 21) is 1 m from the line's second vertex, inside 20 pixels at the default
  // 5 pixels per metre (4 m), so only vertex 1 remains. removeObject at scale 40 reaches 0.5 m,
  // which takes the point at (3, 3), so no point line is left. The text's comma is written as
  // "&#44;".
  EXPECT_EQ(r.out,
            "polyObject1,poly,1,0,0,200,2,#0055FF\n"
            "polyObject1,poly,2,10,0,200,1,#FF0000\n"
            "polyObject1,poly,3,10,10,200,1,#FF0000\n"
            "lineObject1,line,1,0,20,200,1,#FF0000\n"
            "lineObject2,line,1,0,30,200,1,#FF0000\n"
            "circleObject1,circle,1,5,5,190,12.5,1,#FF0000\n"
            "textObject1,text,1,1,2,200,Mass&#44; t\\n=(2*3).toFixed(2),#FF0000\n");

  const struct {
    const char* edit;
    const char* error;
  } refused[] = {
      {R"({"op": "drawCircle", "x": 0, "y": 0, "radius": "-1"})",
       "edit 1 (drawCircle): Invalid Radius: Radius(m) must be a number of metres above 0."},
      {R"({"op": "drawPoint", "x": 0, "y": 0, "radius": 3})",
       "edit 1 (drawPoint): unknown member \"radius\""},
      {R"({"op": "drawText", "y": 0})", "edit 1 (drawText): the member \"x\" is required"},
      {R"({"op": "removeAll", "kind": "line", "x": 0, "y": 0})",
       "edit 1 (removeAll): no line vertex lies within 20 pixels of (0, 0) at scale 5"},
      {R"({"op": "removePoint", "kind": "Line", "x": 0, "y": 0})",
       "edit 1 (removePoint): the member \"kind\" must be one of point, line, poly, circle, "
       "text"},
      {R"({"op": "removeObject", "kind": "line", "x": 0, "y": 0, "scale": 0})",
       "edit 1 (removeObject): the member \"scale\" must be a number of pixels per metre above "
       "0"},
  };
  // Each refused edit is run alone as a one-element list, and out.pdw must never appear.
  for (const auto& c : refused) {
    const std::string list = dir.write("refused.json", std::string("[") + c.edit + "]");
    const Result no = batch({"--apply", list, "--drawing", dir.file("out.pdw")});
    EXPECT_EQ(no.status, 2);
    EXPECT_EQ(no.err, std::string("pelta2d-cli: ") + c.error + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.pdw")));
  }
}

TEST(Batch, ReportsErrorsOnOneLineAndWritesNothing) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  const std::string odd = dir.write("shot.Csv", kTied);
  // A folder with a .csv name can be neither read as a hole file nor written over.
  std::filesystem::create_directories(dir.file("folder.csv"));
  const std::string out = dir.file("out.csv");
  const struct {
    std::vector<std::string> args;
    // The expected reason is a piece of the message, matched with find, so one reason can cover a
    // family of messages.
    std::string reason;
  } cases[] = {
      {{"--holes", out, dir.file("missing.csv")}, "cannot read"},
      {{"--holes", out, dir.file("two\nlines.csv")}, "cannot read " + dir.file("two\\nlines.csv")},
      {{"--holes", out, "--apply",
        dir.write("edits.json", "[{\"op\": \"deleteAll\", \"a\\rb\": 1}]")},
       R"(edit 1 (deleteAll): unknown member "a\rb")"},
      {{"--holes", out, dir.file("folder.csv")}, "cannot read"},
      {{"--holes", out, odd}, "unknown file ending"},
      {{"--holes", out, "--frobnicate", holes}, "unknown option: --frobnicate"},
      {{"--holes", out, holes, "--times"}, "option --times needs a value"},
      {{"--holes", out}, "no input files"},
      {{"--holes", out, "--holes", dir.file("again.csv"), holes}, "more than once"},
      {{"--holes", out, "--blast", "  ", holes}, "blast name"},
      {{"--holes", out, "--blast", "P,3", holes}, R"(the blast name cannot contain a comma (","))"},
      {{"--holes", out, "--blast", "P:::3", holes}, R"(cannot contain the key separator ":::")"},
      {{"--holes", out, holes, "--slope", "-"}, "unknown option: --slope"},
      {{"--holes", out, holes, "--contours"}, "option --contours needs a value"},
      {{"--holes", out, "--interval", "100", "--interval", "50", holes}, "more than once"},
  };
  // In every case the status is 2, standard error holds one line with the program's prefix,
  // standard output is empty, and out.csv was never made.
  for (const auto& c : cases) {
    const Result r = batch(c.args);
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_TRUE(r.err.starts_with("pelta2d-cli: ")) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(std::filesystem::exists(out)) << c.reason;
  }
}

// Holes at (0, 0), (10, 0) and (0, 10) firing at 0, 100 and 0.
constexpr const char* kThreeHoles =
    "P,hole,1,0,0,0,0,0,-10,115,Production,P:::1,0,red\n"
    "P,hole,2,10,0,0,10,0,-10,115,Production,P:::1,100,red\n"
    "P,hole,3,0,10,0,0,10,-10,115,Production,P:::3,0,red\n";

// The three holes form one triangle with times 0 at (0, 0), 100 at (10, 0) and 0 at (0, 10). Each
// line is a level, then a segment from one point to another.
TEST(Batch, WritesContourSegmentsLevelByLevel) {
  TempDir dir;
  const std::string holes = dir.write("three.csv", kThreeHoles);
  Result r = batch({"--interval", "25", "--contours", "-", holes});
  EXPECT_EQ(r.status, 0) << r.err;
  // Level 25 lies a quarter of the way from 0 to 100, on the edge from (0, 10) to (10, 0) at (2.5,
  // 7.5) and on the edge from (0, 0) to (10, 0) at (2.5, 0). Level 100 touches only hole 2, so its
  // segment starts and ends at (10, 0).
  EXPECT_EQ(r.out,
            "25,2.5,7.5,2.5,0\n"
            "50,5,5,5,0\n"
            "75,7.5,2.5,7.5,0\n"
            "100,10,0,10,0\n");
  // The default interval is 100 ms.
  r = batch({"--contours", "-", holes});
  // Without --interval the levels step by 100 ms, so only level 100 is drawn.
  EXPECT_EQ(r.out, "100,10,0,10,0\n");
  // Two holes 20 m apart have no triangle and so no contour.
  const std::string two = dir.write("two.csv",
                                    "P,hole,1,0,0,0,0,0,-10,115,Production,P:::1,0,red\n"
                                    "P,hole,2,20,0,0,20,0,-10,115,Production,P:::1,100,red\n");
  // With only two holes there is no triangle. The contour output is empty, and the arrows file is
  // still made, empty.
  r = batch({"--contours", "-", "--arrows", dir.file("arrows.csv"), two});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(TempDir::read(dir.file("arrows.csv")), "");
}

TEST(Batch, WritesFirstMovementArrowsFromCentroidToPoint) {
  TempDir dir;
  const std::string holes = dir.write("three.csv", kThreeHoles);
  // Each line is an arrow from the triangle's centroid (10/3, 10/3) to its point. Time grows along
  // +X, and the point lies back along -X: 3.333 - 2 = 1.333 with the default.
  Result r = batch({"--arrows", "-", holes});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "3.3333333333333335,3.3333333333333335,1.3333333333333335,3.3333333333333335\n");
  r = batch({"--first-movement", "3.4", "--arrows", dir.file("arrows.txt"), "--contours",
             dir.file("contours.txt"), "--interval=50", holes});
  EXPECT_EQ(r.status, 0) << r.err;
  // With --first-movement 3.4 the same arrow ends at 3.333 - 3.4 = -0.0667.
  EXPECT_EQ(TempDir::read(dir.file("arrows.txt")),
            "3.3333333333333335,3.3333333333333335,-0.06666666666666643,3.3333333333333335\n");
  // "--interval=50" gives the levels 50 and 100.
  EXPECT_EQ(TempDir::read(dir.file("contours.txt")), "50,5,5,5,0\n100,10,0,10,0\n");
}

// Hole 2 fires 25,000,000 ms after the others: five million levels at 5 ms.
constexpr const char* kLongBlast =
    "P,hole,1,0,0,0,0,0,-10,115,Production,P:::1,0,red\n"
    "P,hole,2,10,0,0,10,0,-10,115,Production,P:::1,25000000,red\n"
    "P,hole,3,0,10,0,0,10,-10,115,Production,P:::3,0,red\n";

// The time 25,000,000 ms in steps of 5 ms gives five million levels, which the program refuses to
// contour.
TEST(Batch, TooManyContourLevelsLeaveOutOnlyTheContoursAndArrows) {
  TempDir dir;
  const std::string holes = dir.write("long.csv", kLongBlast);
  const std::string reason =
      "too many contour levels (times up to 25000000 ms at an interval of 5 ms)";
  const std::string warning = "Contours and first-movement arrows left out: " + reason + "\n";
  // When contours and arrows are not asked for as outputs, the run still succeeds: a warning goes
  // to standard error, and the hole, AQM and times outputs are all written.
  Result r = batch({"--interval", "5", "--holes", dir.file("holes.csv"), "--aqm",
                    dir.file("rig.csv"), "--times", "-", holes});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, warning);
  EXPECT_EQ(r.out, "P:::1,0\nP:::2,25000000\nP:::3,0\n");
  EXPECT_EQ(TempDir::read(dir.file("holes.csv")), kLongBlast);
  EXPECT_TRUE(TempDir::read(dir.file("rig.csv")).starts_with("P,P,1,"));
  // Asking for contours or arrows as an output turns the same case into a refusal: the warning,
  // then the error, and no file, not even the hole output.
  for (const char* output : {"--contours", "--arrows"}) {
    const std::string out = dir.file("out.txt");
    r = batch({"--interval", "5", "--holes", out, output, dir.file("lines.txt"), holes});
    EXPECT_EQ(r.status, 2) << output;
    EXPECT_EQ(r.err, warning + "pelta2d-cli: " + reason + "\n") << output;
    EXPECT_FALSE(std::filesystem::exists(out)) << output;
  }
  // At an interval that fits, the same blast has its contours.
  r = batch({"--interval", "1000", "--contours", "-", holes});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("1000,")) << r.out.substr(0, 100);
}

TEST(Batch, TimesTheHolesOnceAfterTheLastFileAndSaysEachThingOnce) {
  TempDir dir;
  // A hole without a blast name, and two holes tied from holes that do not exist.
  const std::string first = dir.write("first.csv",
                                      ",hole,1,0,0,0,0,0,-9,89,P,:::1,0,red\n"
                                      "S,hole,2,10,0,0,10,0,-9,89,P,S:::9,5,red\n");
  const std::string second = dir.write("second.csv", "S,hole,3,0,10,0,0,10,-9,89,P,S:::8,5,red\n");
  // The holes are timed once after the second file loads, not after each file, so the refresh's
  // diagnostic comes once.
  const Result r = batch({"--times", "-", first, second});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "S:::2,null\nS:::3,null\n");
  // The hole with no blast name is reported and left out, so only S:::2 and S:::3 are timed, both
  // null.
  EXPECT_EQ(r.err,
            "Invalid point data: blast \"\", hole \"1\", tied from \":::1\"\n"
            "No valid contour data points found.\n");
}

TEST(Batch, RefusesSettingsOutsideTheSliders) {
  TempDir dir;
  const std::string holes = dir.write("three.csv", kThreeHoles);
  const std::string out = dir.file("out.txt");
  const struct {
    const char* option;
    const char* value;
    bool accepted;
  } cases[] = {
      {"--interval", "5", true},           {"--interval", "1000", true},
      {"--interval", "1e3", true},         {"--interval", "4", false},
      {"--interval", "1005", false},       {"--interval", "12.5", false},
      {"--interval", "abc", false},        {"--interval", "", false},
      {"--interval", "100ms", false},      {"--interval", "nan", false},
      {"--interval", "-100", false},       {"--first-movement", "1", true},
      {"--first-movement", "5", true},     {"--first-movement", "2.5", true},
      {"--first-movement", "0.99", false}, {"--first-movement", "5.2", false},
      {"--first-movement", "2m", false},   {"--first-movement", "inf", false},
      {"--first-movement", "NaN", false},
  };
  for (const auto& c : cases) {
    // Arrows are the output, so each interval is checked even though only --first-movement sets
    // the arrows.
    const Result r = batch({c.option, c.value, "--arrows", out, holes});
    if (c.accepted) {
      EXPECT_EQ(r.status, 0) << c.option << " " << c.value << ": " << r.err;
      continue;
    }
    EXPECT_EQ(r.status, 2) << c.option << " " << c.value;
    EXPECT_TRUE(r.err.starts_with(std::string("pelta2d-cli: ") + c.option + " must be")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  std::filesystem::remove(out);
  // The file was removed first, so its absence shows that a refused 3 writes nothing.
  EXPECT_EQ(batch({"--interval", "3", "--arrows", out, holes}).status, 2);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(Batch, ReportsAnOutputThatCannotBeWritten) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  // The folder of the output does not exist, so the write fails and is reported as such.
  const Result r = batch({"--holes", dir.file("no/such/folder/out.csv"), holes});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("pelta2d-cli: cannot write")) << r.err;
}

TEST(Batch, ReportsWhatTheTimeRefreshFoundOnce) {
  TempDir dir;
  const std::string holes =
      dir.write("dangling.csv", "P,hole,1,0,0,0,0,0,-10,115,Production,P:::9,0,red\n");
  // Going through the shell with "2>" captures standard error of the real process, where the
  // refresh's diagnostic must appear just once.
  const std::string command = std::string(PELTA_CLI_PATH) + " --times " + dir.file("times.csv") +
                              " " + holes + " 2>" + dir.file("err.txt");
  EXPECT_EQ(WEXITSTATUS(system(command.c_str())), 0);
  EXPECT_EQ(TempDir::read(dir.file("times.csv")), "P:::1,null\n");
  EXPECT_EQ(TempDir::read(dir.file("err.txt")), "No valid contour data points found.\n");
}

// The names in a folder, to see that no half-written file was left behind.
std::vector<std::string> folderNames(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Each case has one output that fails, and the run must leave no output written at all.
TEST(Batch, WritesEveryOutputOrNone) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  const std::string kept = dir.write("kept.csv", "kept\n");
  std::filesystem::create_directories(dir.file("folder"));
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--all", kept, "--holes", "/dev/full", holes},
       "pelta2d-cli: cannot write /dev/full: No space left on device\n"},
      {{"--holes", dir.file("new.csv"), "--all", dir.file("folder"), "--times", "-", holes},
       "pelta2d-cli: cannot write " + dir.file("folder") + ": Is a directory\n"},
  };
  for (const auto& c : cases) {
    const Result r = batch(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(TempDir::read(kept), "kept\n");
    EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"folder", "kept.csv", "shot.csv"}));
  }
}

TEST(Batch, AFileThatCannotGrowLeavesTheOldOneWhole) {
  TempDir dir;
  std::string many;
  // 400 copies of kTied add up to far more than 4096 bytes, so writing them must hit the size
  // limit.
  for (int i = 0; i < 400; ++i) many += kTied;
  const std::string holes = dir.write("shot.csv", many);
  const std::string kept = dir.write("kept.csv", "kept\n");
  // A child process whose files may not grow beyond 4 KiB, as on a full disk.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // The child calls runBatch in its own process, so the file size limit applies to it alone and
  // not to the test runner.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{4096, 4096};
    // Writes past 4096 bytes fail; with SIGXFSZ ignored they fail with "File too large" rather
    // than ending the process.
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runBatch({"--holes", kept, holes}, out, err);
    const std::string text = err.str();
    // The child's error text reaches the parent through the pipe; _exit then passes on runBatch's
    // status.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], text.data(), text.size());
    _exit(status);
  }
  // The parent closes its write end, so read sees end of file once the child exits and its end
  // closes.
  close(pipeEnds[1]);
  std::string err;
  char buf[256];
  // read returns 0 at end of file, which ends the loop; a negative result is an error and stops
  // the loop too.
  while (const ssize_t n = read(pipeEnds[0], buf, sizeof buf)) {
    if (n < 0) break;
    err.append(buf, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(err, "pelta2d-cli: cannot write " + kept + ": File too large\n");
  // The file that could not grow keeps its old text, and no partial copy is left beside it.
  EXPECT_EQ(TempDir::read(kept), "kept\n");
  EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"kept.csv", "shot.csv"}));
}

TEST(Batch, RefusesTwoOutputsInOnePlace) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  const std::string kept = dir.write("kept.csv", "kept\n");
  // link.csv leads to kept.csv, and ahead.csv is a link to new.csv, which does not exist yet.
  std::filesystem::create_symlink(kept, dir.file("link.csv"));
  std::filesystem::create_symlink("new.csv", dir.file("ahead.csv"));
  std::filesystem::create_directories(dir.file("sub"));
  const struct {
    const char* first;
    std::string firstPath;
    const char* second;
    std::string secondPath;
    std::string reason;
  } cases[] = {
      {"--holes", "-", "--times", "-", "--holes and --times both write to standard output"},
      {"--holes", kept, "--all", kept, "--holes and --all name the same file: " + kept},
      {"--holes", kept, "--all", dir.file("sub/../kept.csv"), "name the same file"},
      {"--holes", kept, "--all", dir.file("link.csv"), "name the same file"},
      {"--holes", dir.file("new.csv"), "--all", dir.file("sub/../new.csv"), "name the same file"},
      {"--holes", dir.file("ahead.csv"), "--all", dir.file("new.csv"), "name the same file"},
  };
  for (const auto& c : cases) {
    const Result r = batch({c.first, c.firstPath, c.second, c.secondPath, holes});
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(TempDir::read(kept), "kept\n");
    // None of these refused runs may create new.csv, not even through ahead.csv.
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.csv")));
  }
}

TEST(Batch, AReplacedFileKeepsItsPermissionsAndItsLinks) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  const std::string kept = dir.write("kept.csv", "kept\n");
  // Owner read and write plus group read, so a replaced file that came back with other modes would
  // show.
  const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                    std::filesystem::perms::group_read;
  std::filesystem::permissions(kept, mode);
  std::filesystem::create_symlink(kept, dir.file("link.csv"));
  // The output is named through the link, so the file it leads to gets the new text.
  const Result r = batch({"--holes", dir.file("link.csv"), holes});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.csv")));
  EXPECT_EQ(TempDir::read(kept), kTied);
  EXPECT_EQ(std::filesystem::status(kept).permissions(), mode);
  // The link stays a link, kept.csv keeps its modes, and no other file is left in the folder.
  EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"kept.csv", "link.csv", "shot.csv"}));
}

TEST(Batch, AFailedStandardOutputLeavesTheFilesAlone) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  const std::string kept = dir.write("kept.csv", "kept\n");
  // Standard output goes to /dev/full, so the times cannot be written while the --holes file could
  // be.
  const std::string command = std::string(PELTA_CLI_PATH) + " --holes " + kept + " --times - " +
                              holes + " >/dev/full 2>" + dir.file("err.txt");
  EXPECT_EQ(WEXITSTATUS(system(command.c_str())), 2);
  EXPECT_EQ(TempDir::read(dir.file("err.txt")),
            "pelta2d-cli: cannot write to standard output: No space left on device\n");
  // The hole file keeps its old text, so the failed standard output took the file outputs with it.
  EXPECT_EQ(TempDir::read(kept), "kept\n");
}

// Blast B1, hole 7: a vertical hole of 10 m whose toe is (123.45678, 456.7, 310).
constexpr const char* kDrillHole =
    "B1,hole,7,123.45678,456.7,320,123.45678,456.7,310,115,Production,B1:::7,0,red\n";

// Each line is one hole. By default the coordinates are rounded to four places (123.45678 becomes
// 123.4568) and the last two columns hold "Instruction" and "Material".
TEST(Batch, WritesTheAQMFileAsTheExportDialogDoes) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kDrillHole);
  const struct {
    std::vector<std::string> options;
    const char* text;
  } cases[] = {
      {{}, "B1,B1,7,123.4568,456.7,310,0,270,115,Instruction,Material\n"},
      {{"--aqm-use-type"}, "B1,B1,7,123.4568,456.7,310,0,270,115,Production,Material\n"},
      {{"--aqm-blast", "Shot 5", "--aqm-pattern=P2", "--aqm-material", "ANFO", "--aqm-instruction",
        "Drill"},
       "P2,Shot 5,7,123.4568,456.7,310,0,270,115,Drill,ANFO\n"},
      {{"--aqm-columns",
        "Pattern,Blast,Name,Easting,Northing,Elevation,Angle,Azimuth,Diameter,Ignore, Ignore"},
       "B1,B1,7,123.4568,456.7,310,0,270,115,ignored,ignored\n"},
      {{"--aqm-no-ignore", "--aqm-columns",
        "Ignore,Name,Name,Material Type,Ignore,Ignore,Ignore,Ignore,Ignore,Ignore,Ignore"},
       "7,7,Material\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--aqm", "-", holes};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = batch(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.text);
  }
}

TEST(Batch, ExportsTheDrillPlanOfOneBlastOfSeveral) {
  TempDir dir;
  const std::string holes =
      dir.write("two.csv", std::string(kDrillHole) +
                               "B2,hole,7,10,20,320,10,20,310,115,Production,B2:::7,0,red\n"
                               "B2,hole,8,11,20,320,11,20,310,115,Production,B2:::8,0,red\n");
  const std::string out = dir.file("out");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* found;  // in the output, or the error
  } cases[] = {
      {{"--aqm", "-", "--export-blast", "B2", holes},
       0,
       "B2,B2,7,10,20,310,0,270,115,Instruction,Material\n"
       "B2,B2,8,11,20,310,0,270,115,Instruction,Material\n"},
      {{"--aqm", "-", "--export-blast", "B1", holes}, 0, "B1,B1,7,123.4568,"},
      {{"--iredes", "-", "--export-blast=B2", holes}, 0, "<NumberOfHoles>2</NumberOfHoles>"},
      {{"--aqm", out, holes},
       2,
       "pelta2d-cli: Repeated Hole ID: The hole ID \"7\" is used in B1 and in B2"},
      {{"--iredes", out, holes}, 2, "Repeated Hole ID"},
      {{"--iredes", out, "--export-blast", "B3", holes},
       2,
       "--export-blast: No hole belongs to the blast \"B3\" (the blasts: B1, B2)."},
      {{"--holes", out, "--export-blast", "B1", holes},
       2,
       "option --export-blast needs --aqm or --iredes"},
  };
  for (const auto& c : cases) {
    const Result r = batch(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) {
      EXPECT_NE(r.out.find(c.found), std::string::npos) << r.out;
      // An AQM line for each hole of the blast and no other.
      if (c.args[0] == "--aqm") {
        // In the --aqm cases args[3] is the blast named by --export-blast: B1 has one hole and B2
        // two, so the line count shows that no other blast's hole slipped in.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), c.args[3] == "B1" ? 1 : 2);
      }
    } else {
      EXPECT_NE(r.err.find(c.found), std::string::npos) << r.err;
      // A refused export does not write its file.
      EXPECT_FALSE(std::filesystem::exists(out)) << c.found;
    }
  }
}

TEST(Batch, WritesAnIREDESPlanThatXmlReadersOpen) {
  TempDir dir;
  // The type "Pre<split>" and the IDs 7, 10 and 2 test XML escaping and hole order.
  const std::string holes =
      dir.write("shot.csv", std::string(kDrillHole) +
                                "B1,hole,10,0,0,0,0,0,-5,89,Pre<split>,B1:::10,0,red\n"
                                "B2,hole,2,5,6,7,5,6,0,102,Buffer,B2:::2,0,red\n");
  const std::string plan = dir.file("plan.xml");
  const Result r =
      batch({"--iredes", plan, "--plan-id", "Plan & Co", "--site-id", "Pit <4>", holes});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = TempDir::read(plan);
  EXPECT_TRUE(text.ends_with("</DRPPlan>"));
  EXPECT_NE(text.find("<IR:PlanId>Plan &amp; Co</IR:PlanId>"), std::string::npos);
  EXPECT_NE(text.find("<IR:Project>Pit &lt;4&gt;(Site)</IR:Project>"), std::string::npos);
  EXPECT_NE(text.find("<NumberOfHoles>3</NumberOfHoles>"), std::string::npos);
  // Holes are ordered by their IDs as text: "10" before "2" before "7".
  EXPECT_LT(text.find("<HoleId>10</HoleId>"), text.find("<HoleId>2</HoleId>"));
  EXPECT_LT(text.find("<HoleId>2</HoleId>"), text.find("<HoleId>7</HoleId>"));

  // The stored checksum is the CRC-32 of the document with its checksum field set to 0, so a
  // reader can recompute and compare it.
  const std::string checksum = testing::checksumOf(text);
  EXPECT_NE(checksum, "0");
  EXPECT_EQ(checksum, std::to_string(crc32(testing::withChecksumZero(text))));
  // xmllint with --noout prints nothing and exits 0 only if the file parses as XML.
  EXPECT_EQ(system(("xmllint --noout " + plan).c_str()), 0);

  // Without --plan-id and --site-id the plan ID comes from the blast name and the site is
  // "SiteName"; NONE leaves the checksum element empty.
  const Result none = batch({"--iredes", "-", "--checksum", "NONE", "--no-mwd", holes});
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_NE(none.out.find("<IR:ChkSum />"), std::string::npos);
  EXPECT_NE(none.out.find("<MwdOn>0</MwdOn>"), std::string::npos);
  EXPECT_NE(none.out.find("<IR:PlanId>B1</IR:PlanId>"), std::string::npos);
  EXPECT_NE(none.out.find("<IR:Project>SiteName(Site)</IR:Project>"), std::string::npos);
  // ZERO writes 0 as the checksum, and --no-hole-options drops the MwdOn element altogether.
  const Result zero =
      batch({"--iredes", "-", "--checksum=ZERO", "--no-mwd", "--no-hole-options", holes});
  EXPECT_NE(zero.out.find("<IR:ChkSum>0</IR:ChkSum>"), std::string::npos);
  EXPECT_EQ(zero.out.find("MwdOn"), std::string::npos);
}

TEST(Batch, SortsIREDESHolesInTheUsersCollation) {
  TempDir dir;
  const std::string holes = dir.write("ab.csv",
                                      "B,hole,B,0,0,0,0,0,-1,115,P,B:::B,0,red\n"
                                      "B,hole,a,0,0,0,0,0,-1,115,P,B:::a,0,red\n");
  // LC_ALL is set for the program alone through the shell that popen starts, and only the order of
  // the two hole IDs in the output is read.
  const auto order = [&](const std::string& locale) {
    const std::string command =
        "LC_ALL=" + locale + " " + std::string(PELTA_CLI_PATH) + " --iredes - " + holes;
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    return out.find("<HoleId>a</HoleId>") < out.find("<HoleId>B</HoleId>") ? "aB" : "Ba";
  };
  // Under the en_US.UTF-8 collation "a" sorts before "B"; under the C locale byte order puts "B"
  // (0x42) before "a" (0x61).
  EXPECT_EQ(order("en_US.UTF-8"), std::string("aB"));
  EXPECT_EQ(order("C"), std::string("Ba"));
}

TEST(Batch, RefusesExportEntriesAsTheDialogsDo) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kDrillHole);
  // The one line is not a hole, so the file loads no holes and exports have nothing to write.
  const std::string none = dir.write("none.csv", "a header line\n");
  const std::string out = dir.file("out");
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--aqm", out, "--aqm-blast", "North,2", holes},
       "pelta2d-cli: Invalid Blast Name: Blast Name cannot contain a comma"},
      {{"--aqm", out, "--aqm-columns", "Name,Name", holes},
       "--aqm-columns needs 11 column kinds separated by commas, not 2"},
      {{"--aqm", out, "--aqm-columns", "Name,Name,Name,Name,Name,Name,Name,Name,Name,Name,Nme",
        holes},
       "unknown AQM column kind \"Nme\""},
      {{"--aqm", out, none}, "--aqm: there are no holes to export"},
      {{"--iredes", out, "--plan-id", "", holes},
       "pelta2d-cli: Invalid Plan ID: Please enter a Drill Plan ID."},
      {{"--iredes", out, "--plan-id", "", "--site-id", "", holes}, "Invalid Plan ID"},
      {{"--iredes", out, "--site-id=", holes}, "Invalid Site ID: Please enter a Site ID."},
      {{"--iredes", out, "--checksum", "crc", holes}, "--checksum must be CRC32, ZERO or NONE"},
      {{"--iredes", out, none}, "--iredes: there are no holes to export"},
      {{"--holes", out, "--plan-id", "P", holes}, "option --plan-id needs --iredes"},
      {{"--iredes", out, "--aqm-use-type", holes}, "option --aqm-use-type needs --aqm"},
  };
  for (const auto& c : cases) {
    const Result r = batch(c.args);
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    // The load's line on the skipped header and the refresh's diagnostic (no holes to
    // contour) come before the one error line.
    const bool skipped = r.err.find("1 line skipped") != std::string::npos;
    const bool contour = r.err.find("No valid contour data points found.\n") != std::string::npos;
    // Each bool counts as 0 or 1, so the count allows the error line plus whichever load and
    // refresh lines this case produced.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1 + skipped + contour) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.reason;
  }
}

// The bytes are decoded as PNG; a file that is not one gives a null image, whose size then fails
// the checks.
QImage readPng(const std::string& path) {
  const std::string bytes = TempDir::read(path);
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size()), "PNG");
}

// Each channel may differ from the level by up to 2, which allows for small differences in how the
// renderer blends.
bool isGrey(QRgb pixel, int level) {
  return std::abs(qRed(pixel) - level) <= 2 && std::abs(qGreen(pixel) - level) <= 2 &&
         std::abs(qBlue(pixel) - level) <= 2;
}

// One vertical hole of 311 mm at (10, 20): at 50 pixels per metre its collar circle has
// a radius of 31 pixels.
constexpr const char* kBigHole = "B,hole,1,10,20,320,10,20,310,311,Production,B:::1,0,red\n";

TEST(Batch, RendersThePlanViewAsAPng) {
  TempDir dir;
  const std::string holes = dir.write("big.csv", kBigHole);
  const std::string png = dir.file("plan.png");
  // Without --size the image is 1060 by 792 pixels, and the one hole loaded is the view's centre.
  Result r = batch({"--render", png, "--scale", "50", holes});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  QImage image = readPng(png);
  ASSERT_EQ(image.size(), QSize(1060, 792));
  // Centred on the hole as the load left the view: its collar in the light grey fill.
  EXPECT_TRUE(isGrey(image.pixel(530, 396), 211)) << std::hex << image.pixel(530, 396);
  EXPECT_TRUE(isGrey(image.pixel(3, 3), 255));

  // --centre puts (9, 20) in the middle of the 300 by 200 image, so the hole at (10, 20) sits 1 m
  // east, which is 50 pixels at scale 50.
  r = batch({"--render", png, "--size", "300x200", "--dark", "--scale=50", "--centre", "9,20",
             "--show", "display1,display2A", holes});
  ASSERT_EQ(r.status, 0) << r.err;
  image = readPng(png);
  ASSERT_EQ(image.size(), QSize(300, 200));
  // --dark turns the background black, and the collar fill becomes grey 169.
  EXPECT_TRUE(isGrey(image.pixel(3, 3), 0));
  EXPECT_TRUE(isGrey(image.pixel(150 + 50, 100), 169)) << "1 m east of the centre";
}

TEST(Batch, RendersTheDrawingsWithTheHoles) {
  TempDir dir;
  // A thick blue line across the middle and a red circle round the centre, 10 m out.
  const std::string plan = dir.write("plan.pdw",
                                     "L,line,1,-20,0,0,9,#0000FF\nL,line,2,20,0,0,9,#0000FF\n"
                                     "Z,circle,1,0,0,0,10,5,#FF0000\n");
  const std::string png = dir.file("plan.png");
  const Result r = batch({"--render", png, "--size", "300x200", plan});
  ASSERT_EQ(r.status, 0) << r.err;
  const QImage image = readPng(png);
  // Centred on the drawing at 5 pixels per metre.
  EXPECT_EQ(image.pixel(150 + 60, 100), qRgb(0, 0, 255));
  // 50 pixels up is 10 m, on the circle, so it is red; 30 pixels up is 6 m, inside the circle, so
  // it is the white background.
  EXPECT_EQ(image.pixel(150, 100 - 50), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(150, 100 - 30), qRgb(255, 255, 255));
}

TEST(Batch, RefusesBadRenderSettings) {
  TempDir dir;
  const std::string holes = dir.write("big.csv", kBigHole);
  const std::string png = dir.file("plan.png");
  const struct {
    const char* option;
    const char* value;
    const char* reason;
  } cases[] = {
      {"--size", "0x5", "--size must be WxH"},
      {"--size", "640", "--size must be WxH"},
      {"--size", "640x", "--size must be WxH"},
      {"--size", "9000x100", "--size must be WxH"},
      {"--size", "-5x5", "--size must be WxH"},
      {"--size", "64.5x64", "--size must be WxH"},
      {"--show", "display99", "unknown display option in --show: \"display99\""},
      {"--show", "display1,,display2", "unknown display option in --show: \"\""},
      {"--scale", "0", "--scale must be"},
      {"--scale", "-2", "--scale must be"},
      {"--scale", "nan", "--scale must be"},
      {"--scale", "5px", "--scale must be"},
      {"--centre", "1", "--centre must be X,Y"},
      {"--centre", "a,b", "--centre must be X,Y"},
      {"--centre", "1,2,3", "--centre must be X,Y"},
      {"--centre", "1,inf", "--centre must be X,Y"},
  };
  for (const auto& c : cases) {
    const Result r = batch({"--render", png, c.option, c.value, holes});
    EXPECT_EQ(r.status, 2) << c.option << " " << c.value;
    EXPECT_TRUE(r.err.starts_with("pelta2d-cli: ")) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // A refused render setting leaves no image behind.
    EXPECT_FALSE(std::filesystem::exists(png)) << c.option << " " << c.value;
  }
  // --dark alone only changes a render, so it is refused when no render is asked for.
  const Result alone = batch({"--dark", "--times", "-", holes});
  EXPECT_EQ(alone.status, 2);
  EXPECT_EQ(alone.err, "pelta2d-cli: option --dark needs --render\n");
  // An empty --show turns every display option off, which is a valid setting.
  EXPECT_EQ(batch({"--render", png, "--show", "", holes}).status, 0) << "no labels at all";
}

TEST(Batch, TheCommandRunsAsAProgram) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  const std::string command = std::string(PELTA_CLI_PATH) + " --times - " + holes;
  // popen runs the real program through the shell and reads its standard output up to end of file.
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[256];
  while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  // pclose waits for the program and returns its status for WEXITSTATUS.
  const int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(out, "P:::1,0\nP:::2,25\nP:::3,67\nP:::4,null\n");

  // Standard error is discarded here; only the status 2 of an unknown option is checked.
  const std::string bad = std::string(PELTA_CLI_PATH) + " --nope " + holes + " 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(system(bad.c_str())), 2);
}

// Numbers at the edges of a double, as members: the program reads them as the panel
// would or refuses them as an entry, and never stops on them.
TEST(Batch, EditsWithExtremeNumbersAreReadOrRefusedAsEntries) {
  TempDir dir;
  const std::string out = dir.file("out.csv");
  const struct {
    const char* edits;
    const char* err;  // the line of a refused list, or "" with the hole written
  } cases[] = {
      {R"([1e400])", "edit 1: an edit must be a JSON object"},
      {R"([{"op": "addHole", "x": 1e400, "y": 0}])",
       "edit 1 (addHole): the number 1e400 in the member \"x\" is too large to hold"},
      {R"([{"op": "addPattern", "x": 0, "y": 0, "rows": -1e999}])",
       "edit 1 (addPattern): the number -1e999 in the member \"rows\" is too large to hold"},
      {R"([{"op": "addHole", "x": "1e400", "y": 0}])",
       "edit 1 (addHole): the member \"x\" must be a number"},
      {R"([{"op": "addHole", "x": 0, "y": "NaN"}])",
       "edit 1 (addHole): the member \"y\" must be a number"},
      {R"([{"op": "addHole", "x": "-Infinity", "y": 0}])",
       "edit 1 (addHole): the member \"x\" must be a number"},
      {R"([{"op": "addHole", "x": 0, "y": 0, "length": 1e308}])",
       "edit 1 (addHole): Invalid length: Please enter an length between 0 and 100 meters."},
      {R"([{"op": "addHole", "x": 0, "y": 0, "length": 99999999999999999999999}])",
       "edit 1 (addHole): Invalid length: Please enter an length between 0 and 100 meters."},
      {R"([{"op": "addHole", "x": -0, "y": 1e-400, "elevation": -0.0, "blastName": "A",
            "length": "1e-400"}])",
       ""},
      {R"([{"op": "addHole", "x": 1e308, "y": -1e308, "blastName": "A", "length": 0}])", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edits);
    // runProgram runs the program as its own process, so a crash on an extreme number would show
    // as a status above 128 and not take the test runner with it.
    const Result r = runProgram({"--apply", dir.write("edits.json", c.edits), "--holes", out});
    // An empty expected error marks a case that must succeed and write the hole.
    if (*c.err != '\0') {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, std::string("pelta2d-cli: ") + c.err + "\n");
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(TempDir::read(out).starts_with("A,hole,1,")) << TempDir::read(out);
    // The file is removed so the next success case cannot pass on this one's output.
    std::filesystem::remove(out);
  }
}

// Edits that say the same thing again and again: each line once, in the order they
// first came, then how often it came again, before the line that ends a refused run.
TEST(Batch, SaysARepeatedDiagnosticOnceWithItsCount) {
  TempDir dir;
  // Each pair places a hole and deletes every hole, and the refresh after the deletion
  // finds no timed hole again.
  const auto placedAndDeleted = [](std::size_t count) {
    std::string edits = "[";
    for (std::size_t i = 0; i < count; ++i) {
      // Pairs are separated by commas; the closing bracket is left to the caller, so a case can
      // add a further edit to the list.
      edits += i == 0 ? "" : ", ";
      edits += R"({"op": "addHole", "x": 0, "y": 0}, {"op": "deleteAll"})";
    }
    return edits;
  };
  // The first time a line is said, it is written in full; later repeats are only counted, and the
  // count (with thousands separators, as in 1,499) follows on a second line.
  const std::string once = "No valid contour data points found.\n";
  const struct {
    std::string edits;
    int status;
    std::string err;
  } cases[] = {
      {placedAndDeleted(1) + "]", 0, once},
      {placedAndDeleted(2) + "]", 0,
       once + "No valid contour data points found. (repeated 1 more time)\n"},
      {placedAndDeleted(1500) + "]", 0,
       once + "No valid contour data points found. (repeated 1,499 more times)\n"},
      {placedAndDeleted(3) + R"(, {"op": "tie", "from": "P:::1", "to": "P:::2"}])", 2,
       once + "No valid contour data points found. (repeated 2 more times)\n" +
           "pelta2d-cli: edit 7 (tie): no hole has the key \"P:::1\"\n"},
      // Deleting all holes of an empty design changes nothing, and says nothing more.
      {R"([{"op": "deleteAll"}, {"op": "deleteAll"}, {"op": "deleteAll"}])", 0, once},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edits.substr(0, 60));
    // The output "-" with an empty design writes nothing, so standard error alone is compared.
    const Result r = batch({"--apply", dir.write("edits.json", c.edits), "--holes", "-"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
}

// A drawing file made of two files joined, each with its byte order mark, reads as the
// two files read one after the other: one "Pit", not "Pit" and "\ufeffPit".
TEST(Batch, AJoinedDrawingFileReadsAsItsPartsReadInOrder) {
  TempDir dir;
  // The UTF-8 byte order mark, as at the start of each file joined.
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    std::string first;
    std::string second;
  } cases[] = {
      {mark + "Pit,poly,1,0,0,0,1,red\n", mark + "Pit,poly,2,10,0,0,1,red\n"},
      {"Pit,poly,1,0,0,0,1,red\n", mark + "Pit,poly,2,10,0,0,1,red\r\n"},
      {mark + "Note,text,1,0,0,0,A,red\n",
       mark + "Note,text,2,1,1,1,B" + mark + ",red" + mark + "\n"},
      {mark + "S,point,1,1,1,1,blue\n", "S" + mark + ",point,2," + mark + "5,5,5,blue\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + c.second);
    const std::string first = dir.write("first.pdw", c.first);
    const std::string second = dir.write("second.txt", c.second);
    // The same two parts read as separate files give the output a joined file must match.
    const Result parts = batch({"--drawing", "-", first, second});
    const Result joined = batch({"--drawing", "-", dir.write("joined.pdw", c.first + c.second)});
    ASSERT_EQ(joined.status, 0) << joined.err;
    EXPECT_EQ(joined.out, parts.out);
    // No mark survives into the output, and each case yields two vertices of one entity.
    EXPECT_EQ(joined.out.find(mark), std::string::npos) << joined.out;
    EXPECT_EQ(std::count(joined.out.begin(), joined.out.end(), '\n'), 2) << joined.out;
  }
}

// A reader that went away, or a file size limit, is a failed output like any other:
// one line, status 2, the files as they were and no new file left beside them.
TEST(Batch, AFailedWriteOfTheProgramLeavesNothingBehind) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kTied);
  const std::string kept = dir.write("kept.csv", "kept\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::function<void()> inChild;
    std::string err;
  } cases[] = {
      {"standard output read by no one",
       {"--holes", kept, "--all", "-", holes},
       [] {
         // The read end is closed at once, so every write to standard output fails with a broken
         // pipe.
         int ends[2];
         if (pipe(ends) != 0) _exit(120);
         close(ends[0]);
         dup2(ends[1], STDOUT_FILENO);
       },
       "pelta2d-cli: cannot write to standard output: Broken pipe\n"},
      {"a file size limit",
       {"--all", kept, holes},
       [] {
         // The limit of 256 bytes is smaller than the report that --all writes from kTied.
         const rlimit limit{256, 256};
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       "pelta2d-cli: cannot write " + kept + ": File too large\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = runProgram(c.args, c.inChild);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(TempDir::read(kept), "kept\n");
    // Neither case may leave a temporary or part-written file beside the two files that were there
    // before.
    EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"kept.csv", "shot.csv"}));
  }
}

// A signal that ends the program while it writes takes the new files with it.
TEST(Batch, ASignalThatEndsTheRunRemovesTheNewFiles) {
  TempDir dir;
  std::string many;
  // 4000 holes make a report far larger than a pipe holds, so the program blocks while writing it.
  for (int i = 0; i < 4000; ++i) {
    many += "P,hole," + std::to_string(i) +
            ",0,0,10,0,0,0,115,Production,P:::" + std::to_string(i) + ",0,red\n";
  }
  const std::string holes = dir.write("shot.csv", many);
  const std::string kept = dir.write("kept.csv", "kept\n");
  // The loop variable hides the function signal, hence the "::" when the child resets the
  // dispositions.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    // Standard output is a pipe no one reads: the report, far larger than the pipe
    // holds, keeps the program writing after the new hole file was made.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ends[0]);
      dup2(ends[1], STDOUT_FILENO);
      // Standard error goes to /dev/null, as no one reads it.
      dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
      for (const int s : {SIGHUP, SIGINT, SIGTERM}) ::signal(s, SIG_DFL);
      execl(PELTA_CLI_PATH, PELTA_CLI_PATH, "--holes", kept.c_str(), "--all", "-", holes.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    // The folder holds only kept.csv and shot.csv until the program makes its new hole file beside
    // them.
    const auto beside = [&] { return folderNames(dir).size() > 2; };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The check is repeated every 5 ms for up to 20 s, so a slow start does not fail the case.
    while (!beside() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(beside()) << "the new hole file was never made";
    // The parent never reads the pipe, so the program is still blocked writing the report when the
    // signal arrives.
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ends[0]);
    // The program must die of the signal itself, and still leave kept.csv whole and no new file
    // behind.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(TempDir::read(kept), "kept\n");
    EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"kept.csv", "shot.csv"}));
  }
}

// An output named by a link is written where the link leads, also when nothing is
// there yet; the link stays as it was.
TEST(Batch, AnOutputThroughALinkIsWrittenWhereTheLinkLeads) {
  const struct {
    const char* what;
    // A target starting with "@" is made absolute within the folder; any other target is written
    // as given, relative to the link.
    std::vector<std::pair<std::string, std::string>> links;  // name, target ("@" = absolute)
    const char* written;                                     // or nullptr
    const char* error;                                       // with a nullptr `written`
  } cases[] = {
      {"a link to a new file", {{"link.csv", "new.csv"}}, "new.csv", nullptr},
      {"an absolute link", {{"link.csv", "@abs.csv"}}, "abs.csv", nullptr},
      {"into a folder", {{"link.csv", "sub/new.csv"}}, "sub/new.csv", nullptr},
      {"a chain of links",
       {{"link.csv", "hop.csv"}, {"hop.csv", "sub/../end.csv"}},
       "end.csv",
       nullptr},
      {"into a missing folder",
       {{"link.csv", "missing/new.csv"}},
       nullptr,
       "No such file or directory"},
      {"a loop",
       {{"link.csv", "hop.csv"}, {"hop.csv", "link.csv"}},
       nullptr,
       "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string holes = dir.write("shot.csv", kTied);
    std::filesystem::create_directories(dir.file("sub"));
    for (const auto& [name, target] : c.links) {
      // Links are made before any file they lead to, so a target may not exist yet.
      std::filesystem::create_symlink(target.starts_with("@") ? dir.file(target.substr(1)) : target,
                                      dir.file(name));
    }
    const std::string link = dir.file("link.csv");
    // The link's target is read before the run, so a later check can show the program did not
    // replace the link.
    const std::filesystem::path leadsTo = std::filesystem::read_symlink(link);
    const Result r = batch({"--holes", link, holes});
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), leadsTo);
    if (c.written) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(TempDir::read(dir.file(c.written)), kTied);
    } else {
      EXPECT_EQ(r.status, 2);
      // The error names the path as given, the link, with the system's reason after it.
      EXPECT_EQ(r.err, "pelta2d-cli: cannot write " + link + ": " + c.error + "\n");
    }
    std::vector<std::string> expected = {"shot.csv", "sub"};
    for (const auto& [name, target] : c.links) expected.push_back(name);
    // A file written into sub does not show in the top folder listing, which lists only sub
    // itself.
    if (c.written && !std::string_view(c.written).starts_with("sub/")) {
      expected.push_back(c.written);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderNames(dir), expected);
  }
}

}  // namespace
}  // namespace pelta

namespace pelta {
namespace {

// A zero-length hole placed with angle 30 and bearing 45 reads back, as the window's
// does after a deletion and as any restart does, with the angle and bearing its collar
// and toe bear out: 90 and 90.
TEST(Batch, DeletionsReadTheListBackAsTheWindowDoes) {
  TempDir dir;
  // Hole 1 has zero length, so its collar and toe coincide. Hole 2 is added and then deleted, and
  // after the deletion the list is read back as the window reads it.
  const std::string edits = dir.write("edits.json", R"([
    {"op": "addHole", "x": 0, "y": 0, "blastName": "Z", "length": 0, "angle": 30,
     "bearing": 45},
    {"op": "addHole", "x": 5, "y": 0, "blastName": "Z"},
    {"op": "deleteHole", "hole": "Z:::2"}
  ])");
  const Result r = batch({"--apply", edits, "--all", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Length, angle and bearing are the 15th to 17th columns of the report.
  EXPECT_NE(r.out.find("\nZ,hole,1,0,0,0,0,0,0,115,Production,Z:::1,0,red,0,90,90,"),
            std::string::npos)
      << r.out;
}

TEST(Batch, UndoAndRedoAreEditsAndNothingToUndoIsRefused) {
  TempDir dir;
  const std::string pattern =
      R"({"op": "addPattern", "x": 0, "y": 0, "rows": 1, "holesPerRow": 2, "blastName": "P"})";
  const std::string tie = R"({"op": "tie", "from": "P:::1", "to": "P:::2", "delay": 9})";
  // Each list is written to the same file and run with only the times output.
  const auto run = [&](const std::string& list) {
    return batch({"--apply", dir.write("edits.json", list), "--times", "-"});
  };
  EXPECT_EQ(run("[" + pattern + "," + tie + "]").out, "P:::1,0\nP:::2,9\n");
  // Undo removes the tie, so hole 2 falls back to 0; redo restores the delay of 9.
  EXPECT_EQ(run("[" + pattern + "," + tie + R"(, {"op": "undo"}])").out, "P:::1,0\nP:::2,0\n");
  EXPECT_EQ(run("[" + pattern + "," + tie + R"(, {"op": "undo"}, {"op": "redo"}])").out,
            "P:::1,0\nP:::2,9\n");

  const std::string out = dir.file("times.csv");
  // The first undo takes the pattern away; the second has nothing left to undo, so edit 3 refuses
  // the list.
  const Result refused = batch(
      {"--apply", dir.write("edits.json", "[" + pattern + R"(, {"op": "undo"}, {"op": "undo"}])"),
       "--times", out});
  EXPECT_EQ(refused.status, 2);
  // The pattern undone leaves no timed hole, and the refresh says so.
  EXPECT_EQ(refused.err,
            "No valid contour data points found.\n"
            "pelta2d-cli: edit 3 (undo): there is nothing to undo\n");
  EXPECT_FALSE(std::filesystem::exists(out));
  // A redo with no undone edit before it is refused just as plainly.
  const Result noRedo = run(R"([{"op": "redo"}])");
  EXPECT_EQ(noRedo.status, 2);
  EXPECT_EQ(noRedo.err, "pelta2d-cli: edit 1 (redo): there is nothing to redo\n");
}

}  // namespace
}  // namespace pelta
