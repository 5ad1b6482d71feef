// A table of records addressed by 16-bit ids (1..65535).
//
// Freed ids go to the back of a queue and are reused only after every never-used id
// has been handed out, so a stale handle keeps failing lookups for as long as possible
// instead of silently naming a newer record.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace plat {

template <class T>
class HandleTable {
 public:
  static constexpr uint32_t kMaxIds = 65535;

  // Stores the record and returns its id, or 0 when all ids are in use or memory runs
  // short.
  uint16_t insert(T record) {
    try {
      auto stored = std::make_unique<T>(std::move(record));
      uint16_t id = 0;
      if (slots_.size() < capacity_) {
        slots_.emplace_back();
        id = static_cast<uint16_t>(slots_.size());
      } else if (!freed_.empty()) {
        id = freed_.front();
        freed_.pop_front();
      } else {
        return 0;
      }
      slots_[id - 1] = std::move(stored);
      ++live_;
      return id;
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }

  // The record named by id, or null when the id is not live.
  T* find(uint16_t id) {
    if (id == 0 || id > slots_.size()) return nullptr;
    return slots_[id - 1].get();
  }
  const T* find(uint16_t id) const {
    if (id == 0 || id > slots_.size()) return nullptr;
    return slots_[id - 1].get();
  }

  // Removes the record; false when the id was not live.
  bool erase(uint16_t id) {
    if (!find(id)) return false;
    slots_[id - 1].reset();
    try {
      freed_.push_back(id);
    } catch (const std::bad_alloc&) {
      // The id is never handed out again.
    }
    --live_;
    return true;
  }

  uint32_t size() const { return live_; }

  // Lowers the number of ids the table hands out (tests exercise exhaustion with it).
  void limitCapacity(uint32_t capacity) { capacity_ = capacity < kMaxIds ? capacity : kMaxIds; }

  template <class Fn>
  void forEach(Fn&& fn) {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i]) fn(static_cast<uint16_t>(i + 1), *slots_[i]);
  }

 private:
  std::vector<std::unique_ptr<T>> slots_;
  std::deque<uint16_t> freed_;
  uint32_t capacity_ = kMaxIds;
  uint32_t live_ = 0;
};

}  // namespace plat
