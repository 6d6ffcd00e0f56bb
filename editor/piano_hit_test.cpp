#include "piano_hit_test.h"
