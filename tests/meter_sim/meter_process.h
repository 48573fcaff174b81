#pragma once
// meter-sim as a child process of a test (the tests that define METER_SIM_EXE).
#include <QProcess>
#include <QString>
#include <QStringList>

namespace meter_sim {

constexpr int kProcessWaitMs = 3000;

// Starts meter-sim (through `program` when given, e.g. "sh") and returns what follows
// "meter-sim: " on its first line.
inline QString startMeter(QProcess& process, const QStringList& args,
                          const QString& program = METER_SIM_EXE) {
  process.start(program, args);
  if (!process.waitForStarted(kProcessWaitMs)) return {};
  QByteArray line;
  while (!line.contains('\n') && process.waitForReadyRead(kProcessWaitMs))
    line += process.readAllStandardOutput();
  line = line.trimmed();
  return line.startsWith("meter-sim: ") ? QString::fromUtf8(line.mid(11)) : QString();
}

inline void stop(QProcess& process) {
  process.terminate();
  if (!process.waitForFinished(kProcessWaitMs)) process.kill();
  process.waitForFinished(kProcessWaitMs);
}

}  // namespace meter_sim
