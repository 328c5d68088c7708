#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "System/Exception.h"
#include "System/Handle.h"
#include "System/Object.h"

namespace {

using System::gcnew;
using System::Handle;

// Counts its live instances, so that a test sees when the last handle let go.
class Tracked : public System::Object {
 public:
  explicit Tracked(int initial = 0) : value(initial) { ++alive; }
  ~Tracked() override { --alive; }

  int value;
  static inline int alive = 0;
};

class Derived : public Tracked {
 public:
  Derived(int first, std::string second) : Tracked(first), text(std::move(second)) {}
  std::string text;
};

TEST(HandleTest, NullHandleThrowsNullReferenceExceptionWhenReachedThrough) {
  for (const Handle<Tracked>& null : {Handle<Tracked>(), Handle<Tracked>(nullptr)}) {
    EXPECT_TRUE(null == nullptr);
    EXPECT_FALSE(null);
    EXPECT_THROW((void)null->value, System::NullReferenceException);
    EXPECT_THROW((void)*null, System::NullReferenceException);
  }
}

TEST(HandleTest, GcnewPassesItsArgumentsToTheConstructor) {
  const Handle<Derived> handle = gcnew<Derived>(7, "seven");
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->value, 7);
  EXPECT_EQ(handle->text, "seven");
}

TEST(HandleTest, HandlesShareTheObjectUntilTheLastLetsGo) {
  ASSERT_EQ(Tracked::alive, 0);
  Handle<Tracked> first = gcnew<Tracked>(1);
  Handle<Tracked> second = first;
  second->value = 2;
  EXPECT_EQ(first->value, 2) << "both handles reach one object";
  EXPECT_TRUE(first == second);

  first = nullptr;
  EXPECT_EQ(Tracked::alive, 1) << "the second handle keeps the object";
  second = nullptr;
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(HandleTest, EqualityIsIdentityNotValue) {
  const Handle<Tracked> a = gcnew<Tracked>(1);
  const Handle<Tracked> b = gcnew<Tracked>(1);
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(System::Object::ReferenceEquals(a, b));
  EXPECT_TRUE(System::Object::ReferenceEquals(a, a));
  EXPECT_TRUE(System::Object::ReferenceEquals(Handle<Tracked>(), Handle<Derived>()));
}

TEST(HandleTest, HandleToDerivedConvertsToHandleToBase) {
  const Handle<Derived> derived = gcnew<Derived>(3, "three");
  const Handle<Tracked> base = derived;
  EXPECT_EQ(base->value, 3);
  EXPECT_TRUE(System::Object::ReferenceEquals(base, derived));
  EXPECT_TRUE(Handle<Tracked>(Handle<Derived>()) == nullptr);
}

TEST(GCTest, SuppressFinalizeMarksTheObjectOnly) {
  Tracked suppressed;
  const Tracked untouched;
  EXPECT_FALSE(System::GC::IsFinalizeSuppressed(suppressed));
  System::GC::SuppressFinalize(&suppressed);
  EXPECT_TRUE(System::GC::IsFinalizeSuppressed(suppressed));
  System::GC::SuppressFinalize(&suppressed);
  EXPECT_TRUE(System::GC::IsFinalizeSuppressed(suppressed)) << "a second call changes nothing";
  EXPECT_FALSE(System::GC::IsFinalizeSuppressed(untouched));
}

}  // namespace
