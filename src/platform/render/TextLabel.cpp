#include "platform/render/TextLabel.h"
