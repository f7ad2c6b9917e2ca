#include <malloc.h>

#include "app/Startup.h"

int main(int argc, char** argv) {
    // Big buffers (the pictures' layers and frames, decoded images) each get
    // their own mapping and go back to the system when freed; otherwise the
    // allocator's threshold rises with the first one freed and later ones
    // stay resident in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    return app::RunProgram(argc, argv);
}
