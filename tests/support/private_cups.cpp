/*
 * Runs a throwaway cupsd as a child process and drives it through the CUPS command-line tools,
 * reading results from exit codes, tool output and files in the temporary folder. The constructor
 * points the environment at the private socket; Start then writes the configuration, launches the
 * server and polls until it answers, and the queue and job calls need it running. Those calls
 * block in Run, which leaves the reason for a failure in error_. The destructor waits for the
 * server to end before the members go, so the folder outlives the process writing to it.
 */
#include "tests/support/private_cups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

namespace blockcalc::testing {

namespace {

// cupsd and lpadmin live in sbin, which an ordinary user's PATH may lack.
QString Tool(const QString& name) {
  // PATH wins over the sbin folders. A tool found in neither gives an empty string, which
  // Installed relies on.
  QString path = QStandardPaths::findExecutable(name);
  if (path.isEmpty()) {
    path = QStandardPaths::findExecutable(name,
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
  }
  return path;
}

bool WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  // write() counts bytes, so the comparison is with the encoded length, not the number of QString
  // characters.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(text.toUtf8()) == text.toUtf8().size();
}

QString ReadFile(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as empty, so callers cannot tell a missing log from an
  // empty one.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Job ids in the output of `lpstat -o`: lines start with "QUEUE-ID".
QList<int> JobIds(const QString& lpstatOutput) {
  // The greedy \S+ runs to the last hyphen before the digits, so a queue name may hold hyphens
  // itself: "front-desk-12 " gives 12.
  static const QRegularExpression kJob(QStringLiteral("^\\S+-(\\d+)\\s"),
                                       QRegularExpression::MultilineOption);
  QList<int> ids;
  for (auto it = kJob.globalMatch(lpstatOutput); it.hasNext();)
    ids.append(it.next().captured(1).toInt());
  return ids;
}

}  // namespace

// No QProcess here sets an environment of its own, so the tools inherit these variables and need
// no option naming the server.
PrivateCups::PrivateCups() {
  // Only this process and its children see the private server; the client configuration and
  // default-printer settings of the machine and its users stay out of the way as well.
  qputenv("CUPS_SERVER", socket().toLocal8Bit());
  qputenv("CUPS_SERVERROOT", dir().toLocal8Bit());
  qunsetenv("LPDEST");
  qunsetenv("PRINTER");
}

PrivateCups::~PrivateCups() {
  Stop();
}

bool PrivateCups::Installed() {
  return !Tool(QStringLiteral("cupsd")).isEmpty() && !Tool(QStringLiteral("lpadmin")).isEmpty() &&
         !Tool(QStringLiteral("lpstat")).isEmpty();
}

bool PrivateCups::WriteConfig() {
  const QString d = dir();
  // mkpath makes missing parents, so "spool/tmp" creates spool too, and it accepts folders that
  // already exist.
  for (const char* sub : {"spool/tmp", "cache", "state", "logs"}) {
    if (!QDir(d).mkpath(QString::fromLatin1(sub))) {
      error_ = QStringLiteral("cannot make %1 in %2").arg(QString::fromLatin1(sub), d);
      return false;
    }
  }
  // Every path cupsd writes to is under the folder; without Printcap it would rewrite the
  // system's printcap. The open policy lets a user who is not root manage the queues.
  const QString files = QStringLiteral(
                            "FileDevice Yes\n"
                            "ServerRoot %1\n"
                            "RequestRoot %1/spool\n"
                            "TempDir %1/spool/tmp\n"
                            "CacheDir %1/cache\n"
                            "StateDir %1/state\n"
                            "AccessLog %1/logs/access_log\n"
                            "ErrorLog %1/logs/error_log\n"
                            "PageLog %1/logs/page_log\n"
                            "Printcap %1/printcap\n")
                            .arg(d);
  // JobFile depends on PreserveJobFiles, and finding finished jobs through lpstat depends on
  // PreserveJobHistory. arg() replaces numbered markers only, so %j and %p reach cupsd unchanged.
  const QString server = QStringLiteral(
                             "Listen %1/cups.sock\n"
                             "LogLevel warn\n"
                             "PreserveJobFiles Yes\n"
                             "PreserveJobHistory Yes\n"
                             "PageLogFormat %j %p %{job-name}\n"
                             "<Location />\n"
                             "  Order allow,deny\n"
                             "  Allow all\n"
                             "</Location>\n"
                             "<Policy default>\n"
                             "  <Limit All>\n"
                             "    Order deny,allow\n"
                             "  </Limit>\n"
                             "</Policy>\n")
                             .arg(d);
  if (!WriteFile(d + QStringLiteral("/cups-files.conf"), files) ||
      !WriteFile(d + QStringLiteral("/cupsd.conf"), server)) {
    error_ = QStringLiteral("cannot write the configuration in %1").arg(d);
    return false;
  }
  return true;
}

bool PrivateCups::Start() {
  if (!dir_.isValid()) {
    error_ = QStringLiteral("no temporary folder: %1").arg(dir_.errorString());
    return false;
  }
  if (!WriteConfig()) return false;

  cupsd_.setProgram(Tool(QStringLiteral("cupsd")));
  // -f keeps cupsd in the foreground. Otherwise it would detach, and cupsd_ would no longer hold
  // the pid that Stop signals.
  cupsd_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"),
                       dir() + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                       dir() + QStringLiteral("/cups-files.conf")});
  // Merged, so that readAll() in the failure message below includes what cupsd wrote to stderr.
  cupsd_.setProcessChannelMode(QProcess::MergedChannels);
  cupsd_.start();
  if (!cupsd_.waitForStarted(10000)) {
    error_ = QStringLiteral("cupsd did not start: %1").arg(cupsd_.errorString());
    return false;
  }

  // Checked only between polls, so an lpstat that hangs can hold the loop for Run's own 30 s
  // limit.
  const QDeadlineTimer deadline(10000);
  while (!deadline.hasExpired()) {
    if (cupsd_.state() != QProcess::Running) {
      error_ = QStringLiteral("cupsd stopped at once: %1 %2")
                   .arg(QString::fromLocal8Bit(cupsd_.readAll()),
                        ReadFile(dir() + QStringLiteral("/logs/error_log")));
      return false;
    }
    // The socket file is the cheap test; lpstat is launched only once it exists.
    if (QFileInfo::exists(socket()) && Run(QStringLiteral("lpstat"), {QStringLiteral("-r")})) {
      // Earlier polls may have failed in Run and left their message here.
      error_.clear();
      return true;
    }
    QThread::msleep(10);
  }
  error_ = QStringLiteral("cupsd did not answer on %1 within 10 s").arg(socket());
  return false;
}

void PrivateCups::Stop() {
  // Also covers a server that was never started.
  if (cupsd_.state() == QProcess::NotRunning) return;
  cupsd_.terminate();  // SIGTERM to our own cupsd's pid
  // A cupsd that ignores the request for 10 s is killed, then waited for again.
  if (!cupsd_.waitForFinished(10000)) {
    cupsd_.kill();
    cupsd_.waitForFinished(10000);
  }
}

bool PrivateCups::Run(const QString& program, const QStringList& args, QString* output) {
  QProcess process;
  process.start(Tool(program), args);
  // False on a timeout and also when the program could not start. A tool still running then is
  // killed when `process` goes out of scope.
  const bool finished = process.waitForFinished(30000);
  const QString out = QString::fromUtf8(process.readAllStandardOutput());
  // Filled before the checks, so the caller gets the output of a failed tool too.
  if (output) *output = out;
  if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    // One arg() call with four strings substitutes them in a single pass, so a "%1" inside an
    // argument or a tool's message stays as it is.
    error_ = QStringLiteral("%1 %2 failed: %3 %4")
                 .arg(program, args.join(QLatin1Char(' ')), process.errorString(),
                      QString::fromUtf8(process.readAllStandardError()));
    return false;
  }
  return true;
}

bool PrivateCups::AddQueue(const QString& name, bool makeDefault) {
  // The file: device is accepted because of FileDevice Yes in the configuration. -E must follow
  // -p: there it enables the queue and accepts jobs, while before it would ask for encryption.
  if (!Run(QStringLiteral("lpadmin"),
           {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("file:///dev/null"),
            QStringLiteral("-m"), QStringLiteral("raw"), QStringLiteral("-E")})) {
    return false;
  }
  if (makeDefault && !Run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name})) return false;
  // Ready means the scheduler lists it as accepting jobs (and as the default when asked).
  QString accepting;
  QString defaultDest;
  if (!Run(QStringLiteral("lpstat"), {QStringLiteral("-a"), name}, &accepting)) return false;
  // The result is not checked here: if this fails with no output, the default test below fails
  // when a default was asked for.
  Run(QStringLiteral("lpstat"), {QStringLiteral("-d")}, &defaultDest);
  if (!accepting.contains(QStringLiteral("accepting requests")) ||
      (makeDefault && !defaultDest.contains(QStringLiteral(": ") + name))) {
    error_ = QStringLiteral("queue %1 not ready: %2 %3").arg(name, accepting, defaultDest);
    return false;
  }
  return true;
}

bool PrivateCups::RemoveQueue(const QString& name) {
  return Run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

bool PrivateCups::RejectJobs(const QString& name) {
  return Run(QStringLiteral("cupsreject"), {name});
}

int PrivateCups::LastJobId() {
  QString out;
  // Without "-W all" only unfinished jobs would be listed, and the number would drop once a job is
  // done.
  Run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")},
      &out);
  const QList<int> ids = JobIds(out);
  // The order of the listing does not matter: ids 3, 12 and 7 give 12.
  return ids.isEmpty() ? 0 : *std::max_element(ids.begin(), ids.end());
}

bool PrivateCups::WaitForCompleted(int id, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  // Asks at least once, even with a timeout of 0.
  do {
    QString out;
    // Ids are compared as whole numbers, so waiting for job 1 is not satisfied by job 12.
    if (Run(QStringLiteral("lpstat"),
            {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o")}, &out) &&
        JobIds(out).contains(id)) {
      return true;
    }
    QThread::msleep(10);
  } while (!deadline.hasExpired());
  // Replaces any message a failed lpstat left during the polling.
  error_ = QStringLiteral("job %1 not completed within %2 ms").arg(id).arg(timeoutMs);
  return false;
}

QString PrivateCups::JobFile(int id) const {
  // The id is padded to five digits: 42 gives d00042-001, and a longer id is not cut. The path is
  // built without checking that the file exists.
  return QStringLiteral("%1/spool/d%2-001").arg(dir()).arg(id, 5, 10, QLatin1Char('0'));
}

QStringList PrivateCups::PageLog() const {
  // Skipping empty parts drops the piece after the final newline and makes an absent log an empty
  // list.
  return ReadFile(dir() + QStringLiteral("/logs/page_log"))
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace blockcalc::testing
