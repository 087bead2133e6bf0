/*
 * Test driver for a real window. It runs a private Xvfb server, starts the built program on it
 * with an isolated environment, reads the program's probe file into snapshots, polls those
 * snapshots until a condition holds, and sends pointer and key input through xdotool.
 * DisplayServer::start() must succeed before a WindowUnderTest can be given its display. The
 * reason for a failed start is kept in one shared static string.
 */
#include "xvfb/window_driver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace pelta::xvfb {

namespace {

// Holds the latest reason start() failed. It is overwritten on each failure and never cleared on
// success.
QString& startProblem() {
  static QString problem;
  return problem;
}

}  // namespace

std::unique_ptr<DisplayServer> DisplayServer::start() {
  const QString program = QStandardPaths::findExecutable("Xvfb");
  if (program.isEmpty()) {
    startProblem() = "Xvfb is not installed (scripts/install-deps installs it)";
    return nullptr;
  }
  // Returning nullptr after this point destroys the server object, whose destructor ends the
  // process.
  auto server = std::unique_ptr<DisplayServer>(new DisplayServer);
  // With -displayfd the server takes the first free display and names it on that
  // descriptor: here its standard output.
  server->server_.setProcessChannelMode(QProcess::SeparateChannels);
  server->server_.start(
      program, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
  if (!server->server_.waitForStarted(10000)) {
    startProblem() = "Xvfb did not start: " + server->server_.errorString();
    return nullptr;
  }
  QByteArray number;
  QElapsedTimer clock;
  clock.start();
  // Reads standard output in 200 ms waits until a newline arrives, 20 s pass, or Xvfb exits. The
  // state check stops waiting on a server that died.
  while (!number.contains('\n') && clock.elapsed() < 20000 &&
         server->server_.state() == QProcess::Running) {
    server->server_.waitForReadyRead(200);
    number += server->server_.readAllStandardOutput();
  }
  if (!number.contains('\n')) {
    startProblem() =
        "Xvfb named no display: " + QString::fromUtf8(server->server_.readAllStandardError());
    return nullptr;
  }
  // An output of "99\n" gives the display ":99".
  server->display_ = ":" + QString::fromUtf8(number).trimmed();
  return server;
}

// Asks the server to end, and kills it if it has not ended within 5 s.
DisplayServer::~DisplayServer() {
  server_.terminate();
  if (!server_.waitForFinished(5000)) server_.kill();
}

QString DisplayServer::problem() { return startProblem(); }

std::optional<QString> missingInputTool() {
  if (QStandardPaths::findExecutable("xdotool").isEmpty())
    return QString("xdotool is not installed (scripts/install-deps installs it)");
  return std::nullopt;
}

// Walks the paths from last to first, so a later widget, such as a dialog on top, wins. Only whole
// names match: "confirmButton" finds "a/confirmButton" but not "a/xconfirmButton".
std::optional<QRect> ProbeSnapshot::find(const QString& suffix) const {
  for (auto path = order.crbegin(); path != order.crend(); ++path) {
    if (*path == suffix || path->endsWith("/" + suffix)) return widgets.value(*path);
  }
  return std::nullopt;
}

// With "view" as "5 476150.5 6952010", index 1 gives 476150.5. A missing fact or index gives an
// empty string, which reads as 0.
double ProbeSnapshot::number(const QString& fact, int index) const {
  return facts.value(fact).split(' ', Qt::SkipEmptyParts).value(index).toDouble();
}

WindowUnderTest::WindowUnderTest(const QString& display, const QString& profileFolder)
    : display_(display), profile_(profileFolder), probePath_(profileFolder + "/probe.txt") {}

WindowUnderTest::~WindowUnderTest() {
  if (!running()) return;
  process_.kill();
  process_.waitForFinished(5000);
}

// Removing the old probe file keeps a snapshot from reading a previous run's widgets.
void WindowUnderTest::start(const QStringList& arguments) {
  QFile::remove(probePath_);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME",
                           "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"}) {
    environment.remove(name);
  }
  environment.insert("DISPLAY", display_);
  environment.insert("QT_QPA_PLATFORM", "xcb");
  // A profile of its own: the user's store, settings and the file chooser's folders.
  for (const auto& [name, folder] :
       {std::pair{"HOME", "home"}, std::pair{"XDG_DATA_HOME", "data"},
        std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_CACHE_HOME", "cache"},
        std::pair{"XDG_RUNTIME_DIR", "runtime"}}) {
    const QString path = profile_ + "/" + folder;
    QDir().mkpath(path);
    environment.insert(name, path);
  }
  // Owner-only permissions, as an XDG runtime directory is expected to have.
  QFile(profile_ + "/runtime")
      .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  environment.insert("PELTA2D_WIDGET_PROBE", probePath_);
  // In the sanitizer build the X and font libraries keep memory to the end; these tests
  // drive the window, the in-process widget tests look for leaks.
  if (!environment.contains("ASAN_OPTIONS")) environment.insert("ASAN_OPTIONS", "detect_leaks=0");
  process_.setProcessEnvironment(environment);
  process_.setStandardOutputFile(QProcess::nullDevice());
  // Appending keeps the error output of every start in this profile, so output() covers restarts.
  process_.setStandardErrorFile(profile_ + "/stderr.txt", QIODevice::Append);
  process_.start(PELTA_APP_PATH, arguments);
  process_.waitForStarted(10000);
}

QString WindowUnderTest::output() const {
  QFile file(profile_ + "/stderr.txt");
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// When the program has already ended, the exit code of its last run is returned at once.
std::optional<int> WindowUnderTest::waitForExit(std::chrono::milliseconds timeout) {
  if (running() && !process_.waitForFinished(static_cast<int>(timeout.count()))) {
    return std::nullopt;
  }
  return process_.exitCode();
}

// A terminate request that goes unanswered for 15 s ends in a kill and -1. A crash also gives -1.
int WindowUnderTest::stop() {
  process_.terminate();
  if (!process_.waitForFinished(15000)) {
    process_.kill();
    process_.waitForFinished(5000);
    return -1;
  }
  return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

// A line of exactly six words starting with "widget" is a path and rectangle. Every other line is
// a fact keyed by its first word, with the rest rejoined. A repeated path overwrites its rectangle
// but is listed again in order. A missing file gives an empty snapshot.
ProbeSnapshot WindowUnderTest::snapshot() const {
  ProbeSnapshot snapshot;
  QFile file(probePath_);
  if (!file.open(QIODevice::ReadOnly)) return snapshot;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QStringList words = QString::fromUtf8(line).split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    if (words[0] == "widget" && words.size() == 6) {
      snapshot.widgets.insert(
          words[1], QRect(words[2].toInt(), words[3].toInt(), words[4].toInt(), words[5].toInt()));
      snapshot.order.append(words[1]);
    } else {
      snapshot.facts.insert(words[0], words.mid(1).join(' '));
    }
  }
  return snapshot;
}

// The test runs before the timeout check, so a condition met at the deadline still passes. It also
// gives up once the program has ended, polling every 20 ms.
bool WindowUnderTest::waitFor(const std::function<bool(const ProbeSnapshot&)>& test,
                              std::chrono::milliseconds timeout) {
  QElapsedTimer clock;
  clock.start();
  while (true) {
    if (test(snapshot())) return true;
    if (clock.elapsed() > timeout.count() || !running()) return false;
    QThread::msleep(20);
  }
}

// The counter resets whenever the rectangle changes or is absent. Five identical sightings in a
// row are needed: the first sets last, and four more raise same to 4.
std::optional<QRect> WindowUnderTest::settled(const QString& suffix,
                                              std::chrono::milliseconds timeout) {
  std::optional<QRect> last;
  int same = 0;
  const bool found = waitFor(
      [&](const ProbeSnapshot& s) {
        const std::optional<QRect> now = s.find(suffix);
        same = now && now == last ? same + 1 : 0;
        last = now;
        // The probe writes every 25 ms while something changes.
        return same >= 4;
      },
      timeout);
  return found ? last : std::nullopt;
}

void WindowUnderTest::xdotool(const QStringList& arguments) {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", display_);
  tool.setProcessEnvironment(environment);
  tool.start("xdotool", arguments);
  tool.waitForFinished(10000);
}

// Throws when the widget never settles, so the test stops instead of clicking nowhere.
void WindowUnderTest::click(const QString& suffix) {
  const std::optional<QRect> rect = settled(suffix);
  if (!rect) throw std::runtime_error("no widget " + suffix.toStdString() + " on screen");
  clickAt(rect->center());
}

void WindowUnderTest::clickAt(QPoint point) {
  xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
}

void WindowUnderTest::press(QPoint point) {
  xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "mousedown", "1"});
}

void WindowUnderTest::moveTo(QPoint point) {
  xdotool({"mousemove", QString::number(point.x()), QString::number(point.y())});
}

void WindowUnderTest::release() { xdotool({"mouseup", "1"}); }

// Three notches become "click --repeat 3 --delay 30 4".
void WindowUnderTest::wheel(QPoint point, int notches) {
  // X reports the wheel as buttons: 4 rolls away from the user, 5 towards.
  xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "--repeat",
           QString::number(std::abs(notches)), "--delay", "30", notches > 0 ? "4" : "5"});
}

void WindowUnderTest::type(const QString& text) { xdotool({"type", "--delay", "5", text}); }

void WindowUnderTest::key(const QString& keys) { xdotool({"key", keys}); }

}  // namespace pelta::xvfb
