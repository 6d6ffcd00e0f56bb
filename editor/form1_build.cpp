// The packed writer's operations and the "Build Music Data!" command.
#include "form1.h"

void Form1::OpenOut(const std::string&) { }
void Form1::WriteOutByte(std::int32_t) { }
void Form1::WriteOut(std::int32_t) { }
void Form1::CloseOut() { }
std::int32_t Form1::ConvChannel(std::int32_t) { return 0; }
void Form1::mnuBuildMusic_Click() { }
void Form1::mnuHelp_Click() { }
