/* The sound driver's 68000 side, for games written in C (m68k-linux-gnu-gcc -m68000
 * -ffreestanding). It loads the driver into the Z80 and queues its commands; the driver then
 * plays on its own, and the 68000 talks to it only through the command area in the Z80's RAM:
 * each call holds the Z80's bus for the few writes of one command, never longer.
 *
 * Link sound_driver_image.s (it holds the driver's image as sound_driver_image) and a sound
 * table:
 *   .byte songs, effects, 0, 0
 *   .long song_0, song_1, ..., effect_0, effect_1, ...
 * A command the driver cannot take (a song or effect past the table, a volume above 127) is
 * refused: it changes nothing, and sound_refused() counts it.
 *
 *   sound_load(&sound_table);
 *   sound_play(0);
 *   ...
 *   if (button) sound_effect(0, 1);
 */
#ifndef SOUND_DRIVER_H
#define SOUND_DRIVER_H

#include <stdint.h>

extern const uint8_t sound_driver_image[];
extern const uint8_t sound_driver_image_end[];

#define SOUND_Z80_RAM ((volatile uint8_t*)0xA00000)
#define SOUND_Z80_BUSREQ (*(volatile uint16_t*)0xA11100)
#define SOUND_Z80_RESET (*(volatile uint16_t*)0xA11200)
#define SOUND_AREA (SOUND_Z80_RAM + 0x1F00)

enum {
    SOUND_WRITE = 1, /* the next queue slot the 68000 writes */
    SOUND_READ = 2, /* the next slot the driver reads */
    SOUND_TABLE = 4, /* the sound table's address, 3 bytes, low first */
    SOUND_REGION = 7, /* 1 on a 50 Hz console */
    SOUND_STATE = 8, /* 0 stopped, 1 playing, 2 paused */
    SOUND_STEP = 10, /* 2 bytes, low first: the step of the song's last event */
    SOUND_REFUSED = 12, /* commands refused so far, wrapping at 256 */
    SOUND_VOLUME = 13, /* the volume set, 0..127 */
    SOUND_EFFECT = 15, /* the effect playing, 0xFF for none */
    SOUND_QUEUE = 16, /* 16 slots of 4 bytes: the command, its arguments */
};

enum {
    SOUND_CMD_PLAY = 1,
    SOUND_CMD_STOP = 2,
    SOUND_CMD_PAUSE = 3,
    SOUND_CMD_RESUME = 4,
    SOUND_CMD_FADE = 5,
    SOUND_CMD_VOLUME = 6,
    SOUND_CMD_EFFECT = 7,
    SOUND_CMD_STOP_EFFECT = 8,
};

static inline void sound_hold(void)
{
    SOUND_Z80_BUSREQ = 0x0100;
    while (SOUND_Z80_BUSREQ & 0x0100) { }
}

static inline void sound_release(void) { SOUND_Z80_BUSREQ = 0; }

/* Loads the driver and starts it; the chip is reset and silent. */
static inline void sound_load(const void* table)
{
    SOUND_Z80_BUSREQ = 0x0100;
    SOUND_Z80_RESET = 0x0100;
    while (SOUND_Z80_BUSREQ & 0x0100) { }
    const uint8_t* from = sound_driver_image;
    volatile uint8_t* to = SOUND_Z80_RAM;
    while (from != sound_driver_image_end)
        *to++ = *from++;
    for (int i = 0; i < 256; ++i)
        SOUND_AREA[i] = 0;
    const uint32_t address = (uint32_t)table;
    SOUND_AREA[SOUND_TABLE] = (uint8_t)address;
    SOUND_AREA[SOUND_TABLE + 1] = (uint8_t)(address >> 8);
    SOUND_AREA[SOUND_TABLE + 2] = (uint8_t)(address >> 16);
    SOUND_AREA[SOUND_REGION] = (*(volatile uint8_t*)0xA10001 & 0x40) ? 1 : 0;
    SOUND_Z80_RESET = 0; /* a reset, so that the Z80 starts at 0 ... */
    for (volatile int i = 0; i < 32; ++i) { }
    SOUND_Z80_BUSREQ = 0;
    SOUND_Z80_RESET = 0x0100; /* ... and runs */
}

/* Queues a command; waits while the queue is full. */
static inline void sound_command(uint8_t command, uint8_t first, uint8_t second)
{
    for (;;) {
        sound_hold();
        const uint8_t slot = SOUND_AREA[SOUND_WRITE] & 15;
        if (((slot + 1) & 15) != (SOUND_AREA[SOUND_READ] & 15)) {
            volatile uint8_t* at = SOUND_AREA + SOUND_QUEUE + 4 * slot;
            at[0] = command;
            at[1] = first;
            at[2] = second;
            SOUND_AREA[SOUND_WRITE] = (slot + 1) & 15; /* the slot counts from here on */
            sound_release();
            return;
        }
        sound_release(); /* full: let the driver take one */
    }
}

static inline uint8_t sound_byte(int at)
{
    sound_hold();
    const uint8_t value = SOUND_AREA[at];
    sound_release();
    return value;
}

static inline void sound_play(uint8_t song) { sound_command(SOUND_CMD_PLAY, song, 0); }
static inline void sound_stop(void) { sound_command(SOUND_CMD_STOP, 0, 0); }
/* The song holds, silent; sound_resume goes on where it held. */
static inline void sound_pause(void) { sound_command(SOUND_CMD_PAUSE, 0, 0); }
static inline void sound_resume(void) { sound_command(SOUND_CMD_RESUME, 0, 0); }
/* 0.75 dB quieter every `frames` frames (1..255); the song stops once silent. */
static inline void sound_fade(uint8_t frames) { sound_command(SOUND_CMD_FADE, frames, 0); }
/* 0 silent .. 127 full. */
static inline void sound_volume(uint8_t volume) { sound_command(SOUND_CMD_VOLUME, volume, 0); }
/* Plays effect N over the music unless one of a higher priority plays. */
static inline void sound_effect(uint8_t effect, uint8_t priority)
{
    sound_command(SOUND_CMD_EFFECT, effect, priority);
}
static inline void sound_stop_effect(void) { sound_command(SOUND_CMD_STOP_EFFECT, 0, 0); }

static inline uint8_t sound_state(void) { return sound_byte(SOUND_STATE); }
static inline uint8_t sound_refused(void) { return sound_byte(SOUND_REFUSED); }

/* The step: read twice until both agree, as the driver may be between its two bytes. */
static inline uint16_t sound_step(void)
{
    for (;;) {
        sound_hold();
        const uint16_t a = SOUND_AREA[SOUND_STEP] | SOUND_AREA[SOUND_STEP + 1] << 8;
        sound_release();
        sound_hold();
        const uint16_t b = SOUND_AREA[SOUND_STEP] | SOUND_AREA[SOUND_STEP + 1] << 8;
        sound_release();
        if (a == b)
            return a;
    }
}

#endif
