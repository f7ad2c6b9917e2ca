/* An audio configuration library that lacks PropertyControl: every other
 * export the program resolves is there and answers success. */
#include <stdint.h>

int32_t ConfLibInit(void) { return 0; }
int32_t CreateDeviceList(void) { return 0; }
int32_t GetDeviceCount(int32_t deviceClass, uint32_t* count) {
    (void)deviceClass;
    *count = 1;
    return 0;
}
int32_t GetDeviceById(int32_t deviceClass, uint32_t index, uint32_t* device) {
    (void)index;
    device[0] = 1;
    device[1] = deviceClass == 0 ? 1 : 2;
    device[2] = 0;
    device[3] = 1;
    return 0;
}
