/*
 * Runs all tests inside one global Java VM environment, which GoogleTest owns and deletes.
 */
#include <gtest/gtest.h>

#include "JvmFixture.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new jvmtest::JvmEnvironment);
    return RUN_ALL_TESTS();
}
