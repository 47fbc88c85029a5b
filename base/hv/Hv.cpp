#include "Hv.h"
