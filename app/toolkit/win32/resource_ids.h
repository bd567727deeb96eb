#pragma once

// The numbers of the pictures among the program's Windows resources, shared
// by the resource script and the code that loads them.

// The program's icon: the first icon group, which Explorer shows for the
// executable.
#define IONVALE_ICON 1
// The background as a PNG image, as designed and at twice its resolution.
#define IONVALE_BACKGROUND 10
#define IONVALE_BACKGROUND_SHARP 11
