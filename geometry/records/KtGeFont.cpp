#include "geometry/records/KtGeFont.h"
