#include "keyboard_picture.h"
