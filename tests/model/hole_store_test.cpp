#include "model/hole_store.h"

#include <gtest/gtest.h>
