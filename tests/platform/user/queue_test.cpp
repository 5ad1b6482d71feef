#include <gtest/gtest.h>
#include "testing/session.h"
TEST(Queue, Builds) { plat::testing::Session s; }
