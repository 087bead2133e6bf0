#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pelta::xvfb {

using namespace std::chrono_literals;

// A private X server (Xvfb) for the tests of one binary. It picks a free display
// number itself, so parallel test runs never meet.
class DisplayServer {
 public:
  // Starts Xvfb; nothing when it is not installed or does not start (see problem()).
  static std::unique_ptr<DisplayServer> start();
  ~DisplayServer();
  QString display() const { return display_; }
  // Why start() gave nothing, for the skip message.
  static QString problem();

 private:
  QProcess server_;
  QString display_;
};

// What the window's probe file says: every visible named widget's rectangle in screen
// pixels, under its path of names ("main/displayBar/display2A"), and the state lines.
struct ProbeSnapshot {
  QMap<QString, QRect> widgets;  // by path; a dialog on top comes last
  QStringList order;             // the paths in file order
  QMap<QString, QString> facts;  // "view" -> "5 476150.5 6952010", "holes" -> "112", ...

  // The rectangle of the last widget whose path ends with `suffix` (whole names).
  std::optional<QRect> find(const QString& suffix) const;
  double number(const QString& fact, int index = 0) const;
};

// The built window program, started on the test display with a fresh profile of its own
// (home, data and configuration folders in a temporary folder), driven by real X input
// events through xdotool and observed through its widget probe.
class WindowUnderTest {
 public:
  WindowUnderTest(const QString& display, const QString& profileFolder);
  ~WindowUnderTest();

  void start(const QStringList& arguments = {});
  // Ends the program as the session does (a request to end: it saves and closes) and
  // returns its exit status.
  int stop();
  // Waits for the program to end by itself (the user closed it); its exit status, or
  // nothing when it still runs after `timeout`.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = 10s);
  bool running() const { return process_.state() != QProcess::NotRunning; }
  // What the program wrote on standard error, in this profile, so far.
  QString output() const;

  // The probe's latest snapshot.
  ProbeSnapshot snapshot() const;
  // Waits until `test` holds for a snapshot; false after `timeout`.
  bool waitFor(const std::function<bool(const ProbeSnapshot&)>& test,
               std::chrono::milliseconds timeout = 10s);
  // Waits for the widget and its rectangle to stay put over two probe writes (panels
  // and dialogs settle), then gives its rectangle.
  std::optional<QRect> settled(const QString& suffix, std::chrono::milliseconds timeout = 10s);

  // Input, in screen pixels, through the X server.
  void click(const QString& suffix);
  void clickAt(QPoint point);
  void press(QPoint point);
  void moveTo(QPoint point);
  void release();
  void wheel(QPoint point, int notches);  // > 0 rolls away from the user
  void type(const QString& text);
  void key(const QString& keys);  // "Return", "ctrl+a"

 private:
  void xdotool(const QStringList& arguments);

  QString display_;
  QString profile_;
  QString probePath_;
  QProcess process_;
};

// True when xdotool can be run; the reason otherwise.
std::optional<QString> missingInputTool();

}  // namespace pelta::xvfb
