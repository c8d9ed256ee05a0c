#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace blockcalc::testing {

// A print spooler of the test's own: a cupsd listening on a socket in a temporary folder,
// with its configuration, spool, logs and printcap all there, so nothing reaches the
// system's CUPS. It keeps every job's file after printing.
//
// CUPS clients read the server's address once per process, so construct this before anything
// in the process talks to CUPS (before QPrinterInfo or QPrinter are first used).
class PrivateCups {
 public:
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Whether cupsd and the client tools are on this machine at all.
  static bool Installed();

  // Starts cupsd and waits until it answers. On failure error() says why.
  bool Start();
  // Stops cupsd by its pid and waits for it; safe to call twice.
  void Stop();

  // A raw queue that throws the data away (the job's file stays in the spool), accepting
  // jobs, and optionally the server's default.
  bool AddQueue(const QString& name, bool makeDefault);
  bool RemoveQueue(const QString& name);
  // The queue stays but refuses every new job, as a printer taken out of service does.
  bool RejectJobs(const QString& name);

  // The highest job id the server has seen, 0 before the first job.
  int LastJobId();
  // Waits until job `id` is completed.
  bool WaitForCompleted(int id, int timeoutMs = 10000);
  // The document of job `id` as the spooler received it.
  QString JobFile(int id) const;
  // The page log's lines: one per finished job, with its printer, id and name.
  QStringList PageLog() const;

  const QString& error() const { return error_; }
  QString dir() const { return dir_.path(); }
  QString socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }

  // Runs a client tool against this server; false (and error()) when it cannot run or fails.
  bool Run(const QString& program, const QStringList& args, QString* output = nullptr);

 private:
  bool WriteConfig();

  QTemporaryDir dir_;
  QProcess cupsd_;
  QString error_;
};

}  // namespace blockcalc::testing
