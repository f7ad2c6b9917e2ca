/* The headset's audio configuration library, libosConfLib.so: the exports the
 * program resolves at run time (dlopen from "SDK/<arch>/linux/"), as a C
 * interface. Every export returns a ConfResult.
 *
 * Texts the caller passes (property names) are 16-bit units (UTF-16, ending in
 * a 0 unit), never wchar_t, which is 32 bits on Linux. Value and parameter
 * buffers are the caller's, passed as a reference to the buffer's pointer with
 * the buffer's length in bytes; the library never writes past that length.
 *
 * A write takes its value from the start of the value buffer: a 32-bit integer,
 * or for "VolumeScalarControl" and "AAVolumeScalarControl" a 32-bit IEEE float.
 * A read writes the value as text into the value buffer, terminated when it
 * fits: single-byte text for the volume properties ("GetMaxVol", "GetMinVol",
 * "GetVolStep", "VolumeControl", "VolumeScalarControl" and their "AA" forms),
 * UTF-16 text for every other property ("GetSupportFeature", the integers).
 *
 * The backend is chosen when ConfLibInit runs: "ZENTOR_OSCONF=simulated" selects
 * the simulated headset; otherwise ALSA (a USB headset of vendor 0x0C76 found
 * through its sound card's USB identity). */
#ifndef ZENTOR_OSCONF_LIB_H
#define ZENTOR_OSCONF_LIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t ConfChar;

/* The library's device descriptor, passed by value into every property call.
 * words[0] and words[2] are the library's own, words[1] is the device type,
 * words[3] the state (1: usable). Class 0 holds the playback devices (types 1,
 * 12, 7, 4), class 1 the capture devices (type 2). */
typedef struct ConfDevice {
    uint32_t words[4];
} ConfDevice;

typedef enum ConfResult {
    kConfSuccess = 0,
    kConfUnsupported = 1,    /* the device has no such property or feature */
    kConfNoValue = 2,        /* the property has no value yet: write one first */
    kConfBadDevice = 3,      /* no such device, or a descriptor the library did not hand out */
    kConfNotInitialised = 4, /* ConfLibInit did not succeed (or was not called) */
    kConfOutOfRange = 5      /* a value, index, class or buffer length out of range */
} ConfResult;

typedef enum ConfDirection { kConfRead = 0, kConfWrite = 1 } ConfDirection;

int32_t ConfLibInit(void);
int32_t ConfLibUnInit(void);
/* Finds the devices again (after a replug). */
int32_t CreateDeviceList(void);
int32_t GetDeviceCount(int32_t deviceClass, uint32_t* count);
int32_t GetDeviceById(int32_t deviceClass, uint32_t index, ConfDevice* device);
/* parameter may be null (parameterSize then 0). */
int32_t PropertyControl(ConfDevice device, const ConfChar* name, void** value, uint32_t valueSize,
                        void** parameter, uint32_t parameterSize, int32_t direction);

/* Present for the same set of exports; the program never calls them. */
typedef void (*ConfCallback)(void* context, int32_t event);
int32_t RegisterCallbackFunction(ConfCallback callback, void* context);
int32_t ShowAsioPanel(void);
int32_t PlayTestSound(ConfDevice device);
int32_t StopTestSound(ConfDevice device);
int32_t CloseTestSound(ConfDevice device);

/* The simulated backend's control, for tests and the simulator: one command
 * per call, its answer as single-byte text into reply (always terminated).
 * See sim/osconf/README.md for the commands. kConfUnsupported under ALSA. */
int32_t ConfSimCommand(const char* command, char* reply, uint32_t replySize);

#ifdef __cplusplus
}
#endif

#endif
