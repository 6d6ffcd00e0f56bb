| The console player: plays the music data file (output.bin) on the Mega Drive.
|
| The 68000 holds the Z80's bus for good and writes the YM2612 itself. Time is counted in
| ticks by the vertical blank: a tick is a frame of an NTSC console (59.92 Hz), and a PAL
| console (49.70 Hz) counts 1.2057 ticks a frame, so that a song keeps its tempo on both. A
| step lasts T ticks; the first event starts on a vertical blank. The screen shows the title
| and the step of the event now playing.
|
| The ROM builder appends the song block at `song`, the end of this image:
|
|   +0     flags: bit 0 = start again from the top at the end mark
|   +2     title, 40 characters (shown on screen)
|   +42    six patches of 30 bytes, for the channel fields 0 1 2 4 5 6: the registers
|          0x30 0x34 .. 0x9C (operators in register order 1 3 2 4), then 0xB0 and 0xB4
|   +222   the music data file, byte for byte
|
| Registers while playing:
|   a0 next group of three bytes     d7 0: next word is the first of its group, 1: second
|   a1 0xA04000 (YM2612)             d6 tick at which the next event is due
|   d5 T (frames per step)

        .equ    YM,             0xA04000        | part I address; +1 data; +2/+3 part II
        .equ    Z80_BUSREQ,     0xA11100
        .equ    Z80_RESET,      0xA11200
        .equ    VERSION,        0xA10001
        .equ    TMSS,           0xA14000
        .equ    VDP_DATA,       0xC00000
        .equ    VDP_CTRL,       0xC00004

        .equ    TICKS,          0xFF0000        | long: ticks since power-on
        .equ    FRACTION,       0xFF0004        | word: the fraction of a tick
        .equ    FRACTION_STEP,  0xFF0006        | word: what a frame adds to it
        .equ    PASS_START,     0xFF0008        | long: tick at which this pass began
        .equ    STEP,           0xFF000C        | long: the step now playing (for the screen)
        .equ    SHOWN_STEP,     0xFF0010        | long: the step shown
        .equ    PLAYING_STEP,   0xFF0014        | long: the step of the last event
        .equ    DIGITS,         0xFF0018        | 5 bytes: the step in decimal

        .equ    SONG_FLAGS,     0
        .equ    SONG_TITLE,     2
        .equ    SONG_PATCHES,   42
        .equ    SONG_MUSIC,     222
        .equ    PATCH_SIZE,     30

        | The screen: plane A at 0xC000, 64 cells a row; the title and the step in 40 columns.
        .equ    TITLE_AT,       0x40000003 + ((11 * 128) << 16)
        .equ    STEP_LABEL_AT,  0x40000003 + ((14 * 128 + 15 * 2) << 16)
        .equ    STEP_AT,        0x40000003 + ((14 * 128 + 20 * 2) << 16)
        .equ    STEP_PALETTE,   0x2000          | palette line 1: green digits

        | Ticks per frame as 1 + n / 65536: 1 on NTSC, 59.922743 / 49.701460 on PAL.
        .equ    NTSC_FRACTION,  0
        .equ    PAL_FRACTION,   13478

        .text
        .global _start
_start:
vectors:
        .long   0x01000000                      | stack at the top of RAM
        .long   reset
        .rept   22
        .long   halt                            | bus and address errors, traps ...
        .endr
        .rept   6
        .long   ignore                          | spurious, levels 1 to 5 (4: horizontal blank)
        .endr
        .long   vblank                          | level 6 at 0x78: vertical blank
        .long   ignore                          | level 7
        .rept   32
        .long   halt
        .endr

        .org    0x100
header:
        .fill   256, 1, 0x20                    | written by the ROM builder

        .org    0x200
reset:
        move.w  #0x2700, %sr                    | no interrupts while setting up
        move.b  VERSION, %d0
        andi.b  #0x0F, %d0
        beq.s   1f
        move.l  #0x53454741, TMSS               | "SEGA": the console's security check
1:
        move.w  #0x0100, Z80_BUSREQ             | take the Z80's bus ...
        move.w  #0x0100, Z80_RESET              | ... with the Z80 (and the YM2612) out of reset
2:      btst    #0, Z80_BUSREQ
        bne.s   2b

        lea     0xFF0000, %a0                   | clear the variables
        moveq   #31, %d0
3:      clr.l   (%a0)+
        dbra    %d0, 3b
        move.l  #-1, SHOWN_STEP                 | the step is drawn at once
        move.w  #NTSC_FRACTION, FRACTION_STEP
        btst    #6, VERSION                     | 1: a 50 Hz console
        beq.s   4f
        move.w  #PAL_FRACTION, FRACTION_STEP
4:
        bsr     video_init
        lea     YM, %a1
        bsr     chip_init
        move.w  #0x2000, %sr                    | vertical blank interrupts on

        moveq   #0, %d5
        move.b  song+SONG_MUSIC+2, %d5          | T; 0 stands for 64
        bne.s   5f
        moveq   #64, %d5
5:
        move.l  TICKS, %d6                      | the first event on a vertical blank
6:      cmp.l   TICKS, %d6
        beq.s   6b
        move.l  TICKS, %d6

from_the_top:
        move.l  %d6, PASS_START
        lea     song+SONG_MUSIC+5, %a0
        moveq   #0, %d7
        clr.l   STEP
play:
        bsr     next_word
        tst.w   %d0
        bmi.s   end_mark
        bsr     event
        move.l  STEP, PLAYING_STEP
        move.w  %d0, %d1                        | the delay: 0, 1, 2 or 4 steps of T ticks
        rol.w   #6, %d1
        andi.l  #3, %d1
        move.b  delay_steps(%pc,%d1.w), %d1
        add.l   %d1, STEP
        mulu.w  %d5, %d1
        add.l   %d1, %d6
7:      bsr     show_step
        move.l  TICKS, %d1
        sub.l   %d6, %d1
        bmi.s   7b
        bra.s   play

delay_steps:
        .byte   0, 1, 2, 4

end_mark:
        bsr     all_keys_off
        move.b  song+SONG_FLAGS, %d0            | (btst on a PC-relative byte fails in BlastEm)
        btst    #0, %d0
        beq.s   stopped
        cmp.l   PASS_START, %d6                 | a song of no length would spin here
        bne.s   from_the_top
stopped:
        bsr     show_step
        bra.s   stopped

| The next command word into d0 (12 bits), or -1 at the end mark.
next_word:
        moveq   #0, %d0
        tst.b   %d7
        bne.s   1f
        move.b  (%a0), %d0
        cmpi.b  #0xFF, %d0
        beq.s   2f
        lsl.w   #4, %d0
        move.b  1(%a0), %d1
        lsr.b   #4, %d1
        or.b    %d1, %d0
        moveq   #1, %d7
        rts
1:      move.b  2(%a0), %d0
        cmpi.b  #0xFF, %d0
        beq.s   2f
        lsl.w   #4, %d0
        move.b  1(%a0), %d1
        andi.b  #0x0F, %d1
        or.b    %d1, %d0
        addq.l  #3, %a0
        moveq   #0, %d7
        rts
2:      moveq   #-1, %d0
        rts

| Plays the event of the word in d0 (kept): a note keys its channel off, sets its pitch and
| keys all four operators on; a key-off keys its channel off; a rest only waits.
event:
        move.w  %d0, -(%sp)
        move.w  %d0, %d2
        lsr.w   #4, %d2
        andi.w  #7, %d2                         | d2: channel field
        move.w  %d0, %d3
        andi.w  #15, %d3                        | d3: key
        bne.s   1f
        move.b  #0x28, %d0                      | key-off
        move.b  %d2, %d1
        bsr     ym_write1
        bra.s   9f
1:      cmpi.w  #4, %d3
        bcs.s   9f                              | a rest
        move.b  #0x28, %d0                      | the channel off first
        move.b  %d2, %d1
        bsr     ym_write1
        subq.w  #4, %d3
        add.w   %d3, %d3
        move.w  fnumbers(%pc,%d3.w), %d3        | d3: F-number of the semitone
        move.w  (%sp), %d1                      | block = octave, then F-number bits 10..8
        lsr.w   #4, %d1
        andi.b  #0x38, %d1
        move.w  %d3, %d0
        lsr.w   #8, %d0
        or.b    %d0, %d1
        move.b  #0xA4, %d0
        bsr     ym_channel
        move.b  #0xA0, %d0
        move.b  %d3, %d1
        bsr     ym_channel
        move.b  #0x28, %d0                      | all four operators on
        move.b  %d2, %d1
        ori.b   #0xF0, %d1
        bsr     ym_write1
9:      move.w  (%sp)+, %d0
        rts

fnumbers:
        .word   644, 681, 722, 765, 810, 858, 910, 964, 1021, 1081, 1146, 1214

channel_fields:
        .byte   0, 1, 2, 4, 5, 6

all_keys_off:
        lea     channel_fields(%pc), %a3
        moveq   #5, %d3
1:      move.b  #0x28, %d0
        move.b  (%a3)+, %d1
        bsr     ym_write1
        dbra    %d3, 1b
        rts

| Writes d1 to the register d0 + channel of the channel field d2 (0 1 2 on part I, 4 5 6 on
| part II); changes d0.
ym_channel:
        add.b   %d2, %d0
        btst    #2, %d2
        beq.s   ym_write1
        subq.b  #4, %d0
        bra.s   ym_write2

| Writes d1 to the register d0 of part I (ym_write1) or part II (ym_write2), each byte once
| the chip is no longer busy.
ym_write1:
        btst    #7, (%a1)
        bne.s   ym_write1
        move.b  %d0, (%a1)
1:      btst    #7, (%a1)
        bne.s   1b
        move.b  %d1, 1(%a1)
        rts
ym_write2:
        btst    #7, (%a1)
        bne.s   ym_write2
        move.b  %d0, 2(%a1)
1:      btst    #7, (%a1)
        bne.s   1b
        move.b  %d1, 3(%a1)
        rts

| The chip's set-up before the first event: LFO, timers and DAC off (channel 6 is FM), every
| channel keyed off, then each channel's patch.
chip_init:
        moveq   #0, %d1
        move.b  #0x22, %d0
        bsr     ym_write1
        move.b  #0x27, %d0
        bsr     ym_write1
        move.b  #0x2B, %d0
        bsr     ym_write1
        bsr     all_keys_off
        lea     song+SONG_PATCHES, %a2
        lea     channel_fields(%pc), %a3
        moveq   #5, %d4
1:      move.b  (%a3)+, %d2
        move.b  #0x30, %d3
        moveq   #27, %d6
2:      move.b  %d3, %d0
        move.b  (%a2)+, %d1
        bsr     ym_channel
        addq.b  #4, %d3
        dbra    %d6, 2b
        move.b  #0xB0, %d0
        move.b  (%a2)+, %d1
        bsr     ym_channel
        move.b  #0xB4, %d0
        move.b  (%a2)+, %d1
        bsr     ym_channel
        dbra    %d4, 1b
        rts

| The VDP: registers with the display off, VRAM cleared, two colours, the font as tiles 0x20..
| 0x5F, the title and "STEP", then the display on.
video_init:
        tst.w   VDP_CTRL
        lea     vdp_registers(%pc), %a0
        moveq   #(vdp_registers_end - vdp_registers) / 2 - 1, %d0
1:      move.w  (%a0)+, VDP_CTRL
        dbra    %d0, 1b

        move.l  #0x40000000, VDP_CTRL           | VRAM from 0
        move.w  #0x7FFF, %d0
        moveq   #0, %d1
2:      move.w  %d1, VDP_DATA
        dbra    %d0, 2b
        move.l  #0xC0020000, VDP_CTRL           | colour 1 of palette line 0: white
        move.w  #0x0EEE, VDP_DATA
        move.l  #0xC0220000, VDP_CTRL           | colour 1 of palette line 1: green
        move.w  #0x00E0, VDP_DATA

        move.l  #0x44000000, VDP_CTRL           | tile 0x20 at VRAM 0x400
        lea     font(%pc), %a0
        move.w  #64 * 8 - 1, %d0
3:      move.b  (%a0)+, %d1                     | a row: a pixel of colour 1 for each bit set
        moveq   #0, %d2
        moveq   #7, %d3
4:      lsl.l   #4, %d2
        add.b   %d1, %d1
        bcc.s   5f
        addq.l  #1, %d2
5:      dbra    %d3, 4b
        move.l  %d2, VDP_DATA
        dbra    %d0, 3b

        move.l  #TITLE_AT, VDP_CTRL
        lea     song+SONG_TITLE, %a0
        moveq   #39, %d0
6:      moveq   #0, %d1
        move.b  (%a0)+, %d1
        bsr.s   glyph
        move.w  %d1, VDP_DATA
        dbra    %d0, 6b
        move.l  #STEP_LABEL_AT, VDP_CTRL
        lea     step_label(%pc), %a0
        moveq   #3, %d0
7:      moveq   #0, %d1
        move.b  (%a0)+, %d1
        move.w  %d1, VDP_DATA
        dbra    %d0, 7b
        move.w  #0x8164, VDP_CTRL               | display on
        rts

| The tile of the character d1.w: itself from 0x20 to 0x5F, otherwise "?".
glyph:
        cmpi.w  #0x60, %d1
        bcc.s   1f
        cmpi.w  #0x20, %d1
        bcc.s   2f
1:      moveq   #0x3F, %d1
2:      rts

step_label:
        .ascii  "STEP"

| Mode 5, vertical blank interrupt on, display off, 40 columns, planes at 0xC000 and 0xE000.
vdp_registers:
        .word   0x8004, 0x8124, 0x8230, 0x833C, 0x8407, 0x856C, 0x8700, 0x8A00
        .word   0x8B00, 0x8C81, 0x8D3F, 0x8F02, 0x9001, 0x9100, 0x9200
vdp_registers_end:

| Draws the step of the last event, five digits, when it changed. Changes d0 d1 d3 a2.
show_step:
        move.l  PLAYING_STEP, %d0
        cmp.l   SHOWN_STEP, %d0
        beq.s   9f
        move.l  %d0, SHOWN_STEP
        lea     DIGITS+5, %a2
        moveq   #4, %d3
1:      divu.w  #10, %d0                        | remainder in the high word
        swap    %d0
        addi.b  #0x30, %d0
        move.b  %d0, -(%a2)
        clr.w   %d0
        swap    %d0
        dbra    %d3, 1b
        move.l  #STEP_AT, VDP_CTRL
        moveq   #4, %d3
2:      moveq   #0, %d1
        move.b  (%a2)+, %d1
        ori.w   #STEP_PALETTE, %d1
        move.w  %d1, VDP_DATA
        dbra    %d3, 2b
9:      rts

font:
        .include "font.inc"

| Vertical blank: acknowledge, then count 1 + FRACTION_STEP / 65536 ticks.
vblank:
        tst.w   VDP_CTRL
        move.l  %d0, -(%sp)
        move.w  FRACTION_STEP, %d0
        add.w   %d0, FRACTION
        bcc.s   1f
        addq.l  #1, TICKS
1:      addq.l  #1, TICKS
        move.l  (%sp)+, %d0
        rte

ignore:
        rte

halt:
        move.w  #0x2700, %sr
        bra.s   halt

        .balign 2
song:
