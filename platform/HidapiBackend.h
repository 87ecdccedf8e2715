#pragma once
// HidBackend over hidapi (hidraw). Each opened device has a reader thread
// whose reports and errors are handed to the main thread; a timer on the main
// thread notices devices arriving and leaving. Create it on the main thread.

#include <QObject>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/HidBackend.h"

class QTimer;

class HidapiBackend : public QObject, public HidBackend {
  Q_OBJECT
 public:
  explicit HidapiBackend(QObject* parent = nullptr, int presencePollMs = 1000);
  ~HidapiBackend() override;

  std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
  std::shared_ptr<HidDevice> open(const HidDeviceInfo& info) override;
  void setListener(HidListener* listener) override { listener_ = listener; }

  struct Opened;

 private:
  void checkPresence();
  void onReport(Opened* dev, std::uint8_t reportId, std::vector<std::uint8_t> data);
  void onReadFailed(Opened* dev, std::string message, bool removed);
  bool present(const std::string& path);

  HidListener* listener_ = nullptr;
  QTimer* presence_ = nullptr;
  std::set<std::string> known_;
  std::vector<std::weak_ptr<HidDevice>> opened_;
};
