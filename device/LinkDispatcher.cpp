/*
 * Threads post link traffic into one ordered inbox, and the main thread runs it through the
 * handlers. Any thread calls deliverFrame, postLinkEvent, postTraffic or runOnMain; each packs an
 * Item tagged with the link's generation, appends it under inboxLock_ and calls wake(). drain() on
 * the main thread takes the items in posting order and runs each handler outside the lock. The
 * links_ registry, kept by attach and detach on the main thread, decides which generations still
 * count, so work posted by a link that has since been detached is discarded.
 */
#include "device/LinkDispatcher.h"

// Keyed by generation: attaching a second link with the same generation replaces the stored
// pointer.
void LinkDispatcherBase::attach(LinkCore& link) { links_[link.Generation()] = &link; }

void LinkDispatcherBase::detach(LinkCore& link) {
  links_.erase(link.Generation());
  // The entry is erased first, so a keep-alive timer that still fires for this generation finds
  // nothing in keepAliveFired and does nothing.
  stopKeepAlive(link);
}

bool LinkDispatcherBase::isAttached(std::uint64_t generation) const { return links_.count(generation) != 0; }

void LinkDispatcherBase::push(Item item) {
  {
    // The lock covers only the append; wake() runs after it is released, so a main thread woken at
    // once does not block on inboxLock_.
    std::lock_guard g(inboxLock_);
    inbox_.push_back(std::move(item));
  }
  wake();
}

void LinkDispatcherBase::deliverFrame(std::uint64_t generation, ByteSeq frame, std::uint32_t elapsedMs) {
  Item it;
  it.kind = Kind::Frame;
  it.generation = generation;
  it.frame = std::move(frame);
  it.elapsed = elapsedMs;
  push(std::move(it));
}

void LinkDispatcherBase::postLinkEvent(std::uint64_t generation, int code, std::uint8_t param) {
  Item it;
  it.kind = Kind::Event;
  it.generation = generation;
  it.code = code;
  it.param = param;
  push(std::move(it));
}

void LinkDispatcherBase::postTraffic(std::uint64_t generation, LinkKind kind, std::string line) {
  Item it;
  it.kind = Kind::Traffic;
  it.generation = generation;
  it.linkKind = kind;
  it.line = std::move(line);
  push(std::move(it));
}

void LinkDispatcherBase::runOnMain(std::uint64_t generation, std::function<void()> fn) {
  Item it;
  it.kind = Kind::Call;
  it.generation = generation;
  it.fn = std::move(fn);
  push(std::move(it));
}

std::size_t LinkDispatcherBase::drain() {
  std::size_t taken = 0;
  for (;;) {
    // One item is taken per lock hold and the handler runs unlocked, so a handler may post again;
    // items posted during a handler are taken by this same loop.
    Item it;
    {
      std::lock_guard g(inboxLock_);
      if (inbox_.empty()) break;
      it = std::move(inbox_.front());
      inbox_.pop_front();
    }
    ++taken;
    // Items of a closed link are dropped, except the news that its worker
    // did not stop in time, which only comes once the link is closed.
    const bool stopTimeout = it.kind == Kind::Event && it.code == kLinkStopTimeout;
    // Attachment is checked per item when it is taken, so an item posted before a detach but
    // drained after it is dropped.
    if (!isAttached(it.generation) && !stopTimeout) continue;
    switch (it.kind) {
      case Kind::Frame:
        if (onCmdReceived) onCmdReceived(it.frame, it.elapsed);
        // The handler may have closed the link; then its worker has stopped.
        if (auto f = links_.find(it.generation); f != links_.end()) f->second->FrameHandled();
        break;
      case Kind::Event:
        if (onLinkEvent) onLinkEvent(it.code, it.param);
        break;
      case Kind::Traffic:
        if (onTraffic) onTraffic(it.linkKind, it.line);
        break;
      case Kind::Call:
        if (it.fn) it.fn();
        break;
    }
  }
  // Dropped items are counted as well.
  return taken;
}

void LinkDispatcherBase::keepAliveFired(std::uint64_t generation) {
  if (auto f = links_.find(generation); f != links_.end()) f->second->OnKeepAliveTimer();
}
