/*
 * Exercises List as a plain value and through a Handle: append order, index checks, null lists,
 * null items and shared ownership. Item counts its live instances in a static, so a test can see
 * when the last handle to an object is gone; the tests that read the count rely on earlier ones
 * having released their items.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "System/Collections/Generic/List.h"
#include "System/Exception.h"
#include "System/Handle.h"

namespace {

using System::gcnew;
using System::Handle;
using System::Collections::Generic::List;

class Item : public System::Object {
 public:
  Item() { ++alive; }
  ~Item() override { --alive; }
  static inline int alive = 0;
};

TEST(ListTest, AddAppendsInOrder) {
  List<int> list;
  EXPECT_EQ(list.Count(), 0);
  for (const int value : {3, 1, 2}) {
    list.Add(value);
  }
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[2], 2);
}

TEST(ListTest, IndexOutsideTheListThrowsArgumentOutOfRangeException) {
  List<int> list;
  EXPECT_THROW(list[0], System::ArgumentOutOfRangeException);
  list.Add(1);
  list.Add(2);
  // With two items the valid indexes are 0 and 1, so 2 is the first one past the end.
  for (const int index : {-1, 2, INT_MAX, INT_MIN}) {
    EXPECT_THROW(list[index], System::ArgumentOutOfRangeException) << "index " << index;
  }
}

TEST(ListTest, AddThroughANullListHandleThrowsNullReferenceException) {
  const Handle<List<Handle<Item>>> null;
  EXPECT_THROW(null->Add(gcnew<Item>()), System::NullReferenceException);
  EXPECT_EQ(Item::alive, 0) << "the item that could not be added is released";
}

TEST(ListTest, ListOwnsWhatIsAppended) {
  ASSERT_EQ(Item::alive, 0);
  Handle<List<Handle<Item>>> list = gcnew<List<Handle<Item>>>();
  {
    const Handle<Item> item = gcnew<Item>();
    list->Add(item);
    list->Add(item);
  }
  EXPECT_EQ(Item::alive, 1) << "the list keeps the item after the caller's handle is gone";
  EXPECT_TRUE((*list)[0] == (*list)[1]) << "the same object twice, not a copy";
  // This was the one handle to the list, so the list goes and releases both stored handles; the
  // count falls from 1 to 0.
  list = nullptr;
  EXPECT_EQ(Item::alive, 0);
}

TEST(ListTest, NullItemsAreKept) {
  List<Handle<Item>> list;
  list.Add(nullptr);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_TRUE(list[0] == nullptr);
}

}  // namespace
