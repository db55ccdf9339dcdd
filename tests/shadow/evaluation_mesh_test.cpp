#include "shadow/evaluation_mesh.h"

#include <gtest/gtest.h>

namespace zole {
namespace {

// A cell in shadow for more than 65535 samples (a long window at 1-second steps) must keep
// its count instead of wrapping to a small number.
TEST(MeshCounts, CountsPastSixteenBitsWithoutWrapping) {
  EvaluationMesh store;
  MeshCounts& mesh = store.counts();
  for (int i = 0; i < 70000; ++i) ++mesh.at(MeshCounts::kSide - 1, MeshCounts::kSide - 1);
  EXPECT_EQ(mesh.at(MeshCounts::kSide - 1, MeshCounts::kSide - 1), 70000u);
  EXPECT_EQ(mesh.at(0, 0), 0u);
}

}  // namespace
}  // namespace zole
