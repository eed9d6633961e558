#pragma once
// Resource ids shared by the resource script and the code.
#define IDI_FERNWICK 1
#define IDR_NOTICES 101
