#pragma once
// Runs one of the test program's own tests in a process of its own, with a
// home and a configuration folder the caller made: for the tests of what a
// program leaves in the user's home. The test run so is a DISABLED_ one,
// which a normal run of the program leaves out.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <string>
#include <vector>

namespace dsptest {

struct ChildRun {
  bool passed = false;  // it ended by itself, and its one test passed
  std::string output;   // what it printed
};

// Runs `test` (Suite.DISABLED_Name) of this program in `workDir` with
// HOME=home and XDG_CONFIG_HOME=config, no cache, data or state folder of
// its own (so they are the home's .cache, .local/share and .local/state),
// and `vars` added to the environment.
inline ChildRun runInHome(const QString& test, const QString& home, const QString& config, const QString& workDir,
                          const QProcessEnvironment& vars = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", config);
  for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) env.remove(name);
  env.insert(vars);
  QProcess child;
  child.setProcessEnvironment(env);
  child.setWorkingDirectory(workDir);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=" + test});
  ChildRun run;
  const bool ended = child.waitForFinished(120000);
  run.output = QString::fromLocal8Bit(child.readAll()).toStdString();
  run.passed = ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
               run.output.find("[  PASSED  ] 1 test") != std::string::npos;
  return run;
}

// Every entry below `dir`, hidden ones too, as paths relative to it.
inline std::vector<std::string> entriesBelow(const QString& dir) {
  std::vector<std::string> out;
  QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) out.push_back(QDir(dir).relativeFilePath(it.next()).toStdString());
  return out;
}

}  // namespace dsptest
