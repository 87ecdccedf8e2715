// dsp-update: the firmware updater. One window; it reads no command line,
// environment or settings and stores nothing.
#include "platform/Application.h"
#include "updater/Isp.h"

int main(int argc, char** argv) {
  platform::Application app(argc, argv);
  upd::UseUpdaterLook();
  upd::TfmIsp::Setup setup;
  setup.images = upd::CompiledImages();
  upd::TfmIsp fmIsp(std::move(setup));
  fmIsp.show();
  return app.exec();
}
