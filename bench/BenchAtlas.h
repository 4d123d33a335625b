#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "database/DatabaseMethods.h"
#include "platform/UiServices.h"

// Makes the demo atlas in `folder` with the project's generator. Its report line goes to stderr,
// so that stdout carries the benchmark report alone (--benchmark_format=json stays JSON).
inline bool makeDemoAtlas(const QString& folder) {
  const QString generator =
      QDir(QCoreApplication::applicationDirPath()).filePath("../tools/make_demo_atlas");
  QProcess maker;
  maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  maker.start(generator, {folder});
  const bool made = maker.waitForFinished(-1) && maker.exitStatus() == QProcess::NormalExit &&
                    maker.exitCode() == 0;
  std::fputs(maker.readAllStandardOutput().constData(), stderr);
  if (!made) std::fprintf(stderr, "Cannot make the demo atlas with %s\n", qPrintable(generator));
  return made;
}

// The demo atlas a benchmark runs on: DIVEVAZUD_ATLAS names a folder holding one, else one is
// made beside the run by the project's generator. Its database is opened for the run.
class BenchAtlas {
 public:
  // False (after a line on stderr) when no atlas could be had or its database would not open.
  bool open() {
    folder_ = qEnvironmentVariable("DIVEVAZUD_ATLAS");
    if (folder_.isEmpty()) {
      made_ = std::make_unique<QTemporaryDir>();
      folder_ = made_->path();
      if (!makeDemoAtlas(folder_)) return false;
    }
    if (!DatabaseMethods::OpenDatabase(folder_)) {
      std::fprintf(stderr, "No atlas in %s\n", qPrintable(folder_));
      return false;
    }
    return true;
  }
  ~BenchAtlas() { DatabaseMethods::CloseDatabase(); }

  const QString& folder() const { return folder_; }

 private:
  QString folder_;
  std::unique_ptr<QTemporaryDir> made_;
};

// A benchmark program's run on the demo atlas, with message boxes recorded instead of shown:
// `ready` runs once the atlas is open, `done` after the benchmarks. Returns the exit code.
inline int runBenchmarksOnAtlas(int& argc, char** argv,
                                const std::function<void(const BenchAtlas&)>& ready = {},
                                const std::function<void()>& done = {}) {
  RecordingUiServices quiet;
  UiServices::setInstance(&quiet);
  int code = 1;
  {
    BenchAtlas atlas;
    if (atlas.open()) {
      if (ready) ready(atlas);
      benchmark::Initialize(&argc, argv);
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
      if (done) done();
      code = 0;
    }
  }
  UiServices::setInstance(nullptr);
  return code;
}
