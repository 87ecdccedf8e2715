// A build without images: the updater says so and keeps Start disabled.
#include "updater/Images.h"

namespace upd {

std::shared_ptr<const FirmwareImages> CompiledImages() { return nullptr; }

}  // namespace upd
