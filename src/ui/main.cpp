#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "formats/file_kind.h"
#include "pelta_version.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/widget_probe.h"

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

// The version record of the executable, readable with `readelf -p .pelta.version`.
#if defined(__ELF__)
[[gnu::used, gnu::section(".pelta.version")]] static const char kVersionRecord[] =
    "Pelta 2D " PELTA_VERSION_TEXT;
#endif

namespace {

constexpr const char* kBatchHint = "the batch command pelta2d-cli works without one";

bool hasArgument(int argc, char** argv, std::initializer_list<const char*> names) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    for (const char* name : names) {
      if (std::strcmp(argv[i], name) == 0) return true;
    }
  }
  return false;
}

void describeOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      "Designs and times surface blasts. Opens the hole files (.csv) and drawing files "
      "(.pdw, .txt, .dxf) given, in order, as the file chooser does.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("FILE", "A hole or drawing file to open.", "[FILE...]");
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// Qt stops the program with a core dump when it finds no display. Where the platform is
// left to Qt and no display is named, say so in one line instead.
bool displayNamed(int argc, char** argv) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
      hasArgument(argc, argv, {"-platform", "--platform"}))
    return true;
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
#else
bool displayNamed(int, char**) { return true; }
#endif

// While the application object starts, Qt's platform messages are held back: if it
// cannot reach the display they would be many lines before an abort, so the program
// prints one line of its own and exits; otherwise they are passed on.
struct StartMessages {
  static inline std::vector<std::pair<QtMsgType, std::string>> held;
  static inline QtMessageHandler previous = nullptr;

  static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
      std::string display = qEnvironmentVariable("DISPLAY").toStdString();
      if (display.empty()) display = qEnvironmentVariable("WAYLAND_DISPLAY").toStdString();
      if (!display.empty()) {
        std::fprintf(stderr, "pelta2d: cannot connect to the display %s; %s\n", display.c_str(),
                     kBatchHint);
      } else {
        std::fprintf(stderr, "pelta2d: no display found (%s); %s\n",
                     qPrintable(text.section('\n', 0, 0)), kBatchHint);
      }
      std::fflush(stderr);
      std::_Exit(EXIT_FAILURE);
    }
    held.emplace_back(type, text.toStdString());
  }

  static void hold() { previous = qInstallMessageHandler(handle); }

  static void passOn() {
    qInstallMessageHandler(previous);
    const QMessageLogContext context;
    for (const auto& [type, text] : held)
      qt_message_output(type, context, QString::fromStdString(text));
    held.clear();
  }
};

#if defined(Q_OS_UNIX)
// A request to end (the session ending, Ctrl+C in a terminal) closes the window with
// no one to answer: open dialogs are left unanswered and the design is saved, or
// written beside the store when it refuses. A second request ends the program at once.
int stopPipe[2] = {-1, -1};

void requestStop(int signal) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(stopPipe[1], &byte, 1);
  std::signal(signal, SIG_DFL);
}

void closeOnStopRequest(pelta::MainWindow& window) {
  if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char byte = 0;
    while (read(stopPipe[0], &byte, 1) > 0) {
    }
    window.endOnRequest();
  });
  std::signal(SIGTERM, requestStop);
  std::signal(SIGINT, requestStop);
}
#else
void closeOnStopRequest(pelta::MainWindow&) {}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (hasArgument(argc, argv, {"-h", "--help", "-v", "--version"})) {
    // Help and version need no display.
    QCoreApplication info(argc, argv);
    QCoreApplication::setApplicationName("pelta2d");
    QCoreApplication::setApplicationVersion(PELTA_VERSION_TEXT);
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(info);
    return EXIT_SUCCESS;
  }
  if (!displayNamed(argc, argv)) {
    std::fprintf(stderr,
                 "pelta2d: no display found (DISPLAY and WAYLAND_DISPLAY are not set); %s\n",
                 kBatchHint);
    return EXIT_FAILURE;
  }
  StartMessages::hold();
  QApplication app(argc, argv);
  StartMessages::passOn();
  try {
    pelta::configureApplication(app);
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);
    QStringList files;
    for (const QString& file : parser.positionalArguments()) {
      const QByteArray name = QFileInfo(file).fileName().toUtf8();
      if (pelta::fileKindForName(std::string_view(
              name.constData(), static_cast<std::size_t>(name.size()))) == pelta::FileKind::Other) {
        std::fprintf(stderr,
                     "pelta2d: %s is not a hole file (.csv) or a drawing file (.pdw, .txt, "
                     ".dxf); not opened\n",
                     qPrintable(file));
        continue;
      }
      files.append(file);
    }
    pelta::MainWindow window;
    window.openAfterStartUp(std::move(files));
    if (const QString probe = qEnvironmentVariable(pelta::kWidgetProbeVariable); !probe.isEmpty())
      pelta::startWidgetProbe(window, probe);
    closeOnStopRequest(window);
    window.show();
    return QApplication::exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Pelta 2D could not start: %s\n", e.what());
    return 1;
  }
}
