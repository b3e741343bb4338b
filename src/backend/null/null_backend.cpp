#include "backend/null/null_backend.h"
