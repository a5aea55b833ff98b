#include <gtest/gtest.h>

#include "support/fake_platform.hpp"

namespace sw {
namespace {

TEST(DisplayObject, AnchoredBoxBounds) {
    test::FakePlatform fake;
    auto r = Rectangle::create(100, 200, 40, 20);
    fake.stage.root().insert(r);
    const Bounds b = r->contentBounds();
    EXPECT_DOUBLE_EQ(b.left, 80);
    EXPECT_DOUBLE_EQ(b.top, 190);
    EXPECT_DOUBLE_EQ(b.right, 120);
    EXPECT_DOUBLE_EQ(b.bottom, 210);
}

}  // namespace
}  // namespace sw
