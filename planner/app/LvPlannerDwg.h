#pragma once
// The planner's drawing lives in planner/drawing, below the application.
#include "planner/drawing/LvPlannerDwg.h"
