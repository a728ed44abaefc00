// Debian's Dear ImGui library leaves stb_truetype and stb_rect_pack to the program; they are
// compiled here with ordinary linkage for it (the interface's text keeps its own static copy).
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
