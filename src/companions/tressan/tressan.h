// tressan -fFILE [-g0]: finds which community of comstr.ini each listed device answers to.
#pragma once

#include "platform/programs.h"

namespace norvessa::companions {

Program tressanProgram();

}
