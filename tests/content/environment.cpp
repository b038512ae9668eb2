// The game registers its content at start-up; every test here sees it registered the same way.
#include <gtest/gtest.h>

#include "content/content.h"

namespace sw::content {
namespace {

class ContentEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { RegisterContent(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ContentEnvironment);

}  // namespace
}  // namespace sw::content
