#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "System/Exception.h"
#include "System/Object.h"

namespace System::Collections::Generic {

// The runtime's growable list. It holds its items by value; for handles that
// means the list shares ownership of what is appended.
template <class T>
class List : public Object {
 public:
  void Add(T item) { items_.push_back(std::move(item)); }
  int Count() const noexcept { return static_cast<int>(items_.size()); }

  const T& operator[](int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
      throw ArgumentOutOfRangeException();
    }
    return items_[static_cast<std::size_t>(index)];
  }

  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

 private:
  std::vector<T> items_;
};

}  // namespace System::Collections::Generic
